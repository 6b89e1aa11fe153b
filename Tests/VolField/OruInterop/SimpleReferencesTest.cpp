/*
 * Checks the byte form and the values of the small references: a point, a matrix and the id of a
 * custom callback, together with the box and the byte reader and writer. Each reference is written
 * to bytes, checked against its layout and built again from them. Input that is too short gives a
 * default, such as the origin or the identity, or leaves an existing object as it was.
 */
#include "VolField/OruInterop/BufferFiler.h"
#include "VolField/OruInterop/OruRefSDFCustom.h"
#include "VolField/OruInterop/OruRefSDFPoint.h"
#include "VolField/OruInterop/OruRefTransform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <span>

namespace {

using namespace ZaVF;
using Bytes = std::vector<std::uint8_t>;

const orusdk::OruUuid kUuid = orusdk::OruUuid::from_string("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");

TEST(OruBBox, OrdersItsCornersAndTurnsInvalidOnANumberThatIsNotFinite) {
    const orusdk::OruBBox<double> box(1, 2, 3, 0, 5, 1);
    EXPECT_TRUE(box.isValid());
    // The corners are ordered for each coordinate on its own: x 1 and 0 become 0 and 1, z 3 and 1
    // become 1 and 3. The extents are then 1, 3 and 2.
    EXPECT_EQ(box.minP(), (oru::Vec3d{0, 2, 1}));
    EXPECT_EQ(box.maxP(), (oru::Vec3d{1, 5, 3}));
    EXPECT_EQ(box.reciprocalExtents(), (oru::Vec3d{1, 1.0 / 3, 0.5}));

    orusdk::OruBBox<double> changed = box;
    changed.set(0, 0, 0, std::numeric_limits<double>::infinity(), 1, 1);
    EXPECT_FALSE(changed.isValid());
    // The refused values are not taken over: only the validity changes, and the corners stay as
    // they were.
    EXPECT_EQ(changed.minP(), box.minP());
    EXPECT_FALSE(orusdk::OruBBox<double>(0, 0, std::numeric_limits<double>::quiet_NaN(), 1, 1, 1).isValid());

    const orusdk::OruBBox<double> point(2, 2, 2, 2, 2, 2);
    EXPECT_TRUE(point.isValid());
    // A zero extent is valid, and its reciprocal is infinity rather than an error.
    EXPECT_EQ(point.reciprocalExtents().x, std::numeric_limits<double>::infinity());
}

TEST(BufferFiler, WritesLittleEndianAndReadsNothingPastTheEndOfItsBytes) {
    Bytes bytes;
    tuqo::BufferFiler writer(bytes);
    writer.writeBool(true);
    writer.writeInt32(-2);
    EXPECT_EQ(bytes, (Bytes{0x01, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));

    // Six bytes: a boolean, then an int32 of which only two bytes remain.
    const Bytes cut{0x02, 0, 0, 0, 0x07, 0};
    tuqo::BufferFiler reader{std::span<const std::uint8_t>(cut)};
    bool flag = false;
    reader.readBool(flag);
    EXPECT_TRUE(flag) << "any value but 0 reads as true";
    std::int32_t count = 41;
    reader.readInt32(count);
    EXPECT_EQ(count, 41) << "a value cut short leaves its destination as it was";
    // The two leftover bytes are used up by the failed read, so nothing after it can mistake them
    // for a value.
    EXPECT_EQ(reader.position(), cut.size());
    double later = 1.5;
    reader.readDouble(later);
    EXPECT_EQ(later, 1.5) << "and every read after it finds nothing";
    flag = true;
    reader.readBool(flag);
    // Unlike the numbers, a boolean does not keep its old value here, so a default of true would
    // be lost.
    EXPECT_FALSE(flag) << "a boolean read at the end is false";

    // A point cut short keeps the coordinates that the bytes no longer hold.
    Bytes onePoint;
    tuqo::BufferFiler(onePoint).writeDouble(3.0);
    RkGePoint3d point{7, 8, 9};
    tuqo::BufferFiler(std::span<const std::uint8_t>(onePoint)).readPoint3d(point);
    EXPECT_EQ(point, (RkGePoint3d{3, 8, 9}));
}

TEST(OruRefSDFPoint, StoresItsPointAsThreeLittleEndianDoubles) {
    OruRefSDFPoint reference(RkGePoint3d(1, 2, 3), kUuid);
    // The two bytes already there have to go: persistToBuffer replaces the content and leaves 24
    // bytes, 8 for each coordinate.
    Bytes bytes{9, 9};
    ASSERT_TRUE(reference.persistToBuffer(bytes));
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0x08, 0x40}));
    EXPECT_EQ(reference.ref_uuid(), kUuid);
    EXPECT_EQ(reference.getSDF(std::nullopt)({4, 6, 3}), 5);
    EXPECT_EQ(reference.bounds().minP(), (oru::Vec3d{1, 2, 3}));
    EXPECT_EQ(reference.bounds().maxP(), (oru::Vec3d{1, 2, 3}));

    EXPECT_EQ(OruRefSDFPoint(bytes, kUuid).point(), RkGePoint3d(1, 2, 3));
    const Bytes shortBytes(10, 0x40);
    EXPECT_EQ(OruRefSDFPoint(shortBytes, kUuid).point(), RkGePoint3d::kOrigin);
    // The constructor falls back to the origin, but initFromBuffer on an existing point returns
    // false and leaves it alone.
    EXPECT_FALSE(reference.initFromBuffer(shortBytes));
    EXPECT_EQ(reference.point(), RkGePoint3d(1, 2, 3));
}

TEST(OruRefTransform, StoresItsMatrixRowByRowAndGivesItColumnByColumn) {
    OruRefTransform reference(RkGeMatrix3d::translation({5, 6, 7}), kUuid);
    Bytes bytes;
    ASSERT_TRUE(reference.persistToBuffer(bytes));
    ASSERT_EQ(bytes.size(), OruRefTransform::kByteCount);
    const auto doubleAt = [&](std::size_t offset) {
        double value;
        std::memcpy(&value, bytes.data() + offset, 8);
        return value;
    };
    // Element n of the row-wise layout starts at byte 8n. The translation ends the first three
    // rows, at elements 3, 7 and 11, so at bytes 24, 56 and 88; the diagonal is at elements 0, 5,
    // 10 and 15.
    EXPECT_EQ(doubleAt(24), 5);
    EXPECT_EQ(doubleAt(56), 6);
    EXPECT_EQ(doubleAt(88), 7);
    for (const std::size_t diagonal : {0, 40, 80, 120})
        EXPECT_EQ(doubleAt(diagonal), 1);

    const oru::Mat4d matrix = reference.getTransformMatrix();
    // Column by column, the same translation is found in the last column, at elements 12 to 14.
    EXPECT_EQ(matrix[12], 5);
    EXPECT_EQ(matrix[13], 6);
    EXPECT_EQ(matrix[14], 7);

    const RkGeMatrix3d turned = RkGeMatrix3d::rotation(0.3, {1, 2, 3}) * RkGeMatrix3d::translation({1, -2, 4});
    ASSERT_TRUE(OruRefTransform(turned, kUuid).persistToBuffer(bytes));
    EXPECT_EQ(OruRefTransform(bytes, kUuid).matrix(), turned);
    // One byte short of the 128 needed gives the identity.
    EXPECT_EQ(OruRefTransform(Bytes(127, 1), kUuid).matrix(), RkGeMatrix3d::kIdentity);
}

TEST(OruRefSDFCustom, StoresItsIdAloneAndAsksTheCallbackItHoldsAtEachCall) {
    OruRefSDFCustom reference("abc", kUuid);
    Bytes bytes;
    reference.persistToBuffer(bytes);
    EXPECT_EQ(bytes, (Bytes{0x61, 0x62, 0x63}));

    // Without a callback: 0 over the unit cube, and a function fetched now stays 0.
    const auto early = reference.getSDF(std::nullopt);
    EXPECT_EQ(early({3, 0, 0}), 0);
    EXPECT_EQ(reference.bounds().maxP(), (oru::Vec3d{1, 1, 1}));

    reference.setCustomCallbackSDF(std::make_shared<CustomCallbackSDF>(
        [] { return SDFBBox{-1, -1, -1, 1, 1, 1}; }, [](double x, double y, double z) { return x + y + z; }));
    const auto late = reference.getSDF(std::nullopt);
    EXPECT_EQ(late({1, 2, 3}), 6);
    // The first function was fetched with no callback set and stays 0. The second asks for the
    // present callback at each call, which is why it gives -1 once the callback is replaced below.
    EXPECT_EQ(early({1, 2, 3}), 0);
    reference.setCustomCallbackSDF(std::make_shared<CustomCallbackSDF>(
        [] { return SDFBBox{0, 0, 0, std::numeric_limits<double>::infinity(), 1, 1}; },
        [](double x, double, double) { return -x; }));
    EXPECT_EQ(late({1, 2, 3}), -1);
    EXPECT_FALSE(reference.bounds().isValid());

    const OruRefSDFCustom restored(Bytes{}, kUuid);
    EXPECT_EQ(restored.id(), "");
    EXPECT_EQ(restored.signedDistance({5, 5, 5}), 0);
    EXPECT_EQ(OruRefSDFCustom(bytes, kUuid).id(), "abc");
}

} // namespace
