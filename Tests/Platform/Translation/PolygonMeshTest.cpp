// A polygon mesh as a mesh file takes it.
#include "Platform/Translation/PolygonMesh.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

/// The corners of a unit square in z = 0, and polygons over them with the corners given.
class Polygons final : public KLV::IPolygonMesh {
public:
    // Corner indices are passed on unchecked, so a test can build a polygon that names a point
    // beyond the four.
    explicit Polygons(std::vector<std::vector<std::uint32_t>> polygons) {
        for (const auto& corners : polygons) {
            KLV::PolygonPtr polygon(KLV::PolygonFactory::Create(std::uint32_t(corners.size())));
            polygon->SetIndices(std::uint32_t(corners.size()), corners.data());
            m_polygons.push_back(std::move(polygon));
        }
    }

    KLV::UTF8String Name() const override { return "square"; }
    KLV::UTF16String WideName() const override { return u"square"; }
    std::uint32_t PointCount() const override { return 4; }
    // Points 0 to 3 are (0, 0), (1, 0), (1, 1), (0, 1). Index 4 would yield (0, 1) without
    // complaint, so refusing it falls to meshDataOf.
    KLV::PolygonVertex Point(std::uint32_t index) const override {
        return {double(index == 1 || index == 2), double(index >= 2), 0};
    }
    std::uint32_t PointNormalCount() const override { return 0; }
    // Throws, so a conversion that asks for normals despite the count of 0 fails the test.
    KLV::PolygonVertex PointNormal(std::uint32_t) const override { throw KLV::GeneralException("no normals"); }
    std::uint32_t PolygonCount() const override { return std::uint32_t(m_polygons.size()); }
    bool Polygon(std::uint32_t index, const KLV::EditablePolygon*& polygon) const override {
        // The caller borrows the pointer; m_polygons keeps ownership.
        polygon = m_polygons.at(index).get();
        return true;
    }

private:
    std::vector<KLV::PolygonPtr> m_polygons;
};

TEST(PolygonMesh, APolygonBecomesAFanOfTrianglesAboutItsFirstCorner) {
    const KLV::MeshData data = KLV::meshDataOf(Polygons({{0, 1, 2, 3}}));
    EXPECT_THAT(data.positions, ElementsAre(0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0));
    // A polygon of n corners gives n - 2 triangles, here two from four.
    EXPECT_THAT(data.triangles, ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_TRUE(data.colors.empty());
}

TEST(PolygonMesh, ACornerOutOfRangeIsRefused) {
    // Corner 4 is the first beyond PointCount().
    EXPECT_THROW(KLV::meshDataOf(Polygons({{0, 1, 4}})), KLV::GeneralException);
}

} // namespace
