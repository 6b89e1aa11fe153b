/*
 * Measures signed distances to a faceted cube through a mesh reference, and checks that saving and
 * restoring, batch runs and parallel queries give the same numbers as single points. The reference
 * takes a mesh or saved bytes together with an identifier, and hands out distance functions that
 * the tests then call. Input that cannot form a usable mesh yields a reference that holds none,
 * measures 0 and refuses to save.
 */
#include "VolField/OruInterop/OruRefSDFMesh.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <thread>

namespace {

using namespace ZaVF;

const orusdk::OruUuid kUuid = orusdk::OruUuid::from_string("11111111-2222-3333-4444-555555555555");

/// A closed, outward cube of side 2 about the origin, with its vertices split at every face as a faceter leaves them.
Zo::StrongRef<IndexedMesh> splitCube() {
    auto mesh = IndexedMesh::make();
    const auto corner = [](int index) {
        return oru::Vec3f{index & 1 ? 1.0f : -1.0f, index & 2 ? 1.0f : -1.0f, index & 4 ? 1.0f : -1.0f};
    };
    // Each face is a loop that turns counterclockwise as seen from outside. Reversing one would
    // turn its two triangles inward and upset the sign.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& face : faces) {
        // Has to be read before the face's four vertices are pushed, as the two triangles below
        // count from it. The result has 24 vertices, and neighbouring faces meet by position but
        // share no index.
        const std::uint32_t first = std::uint32_t(mesh->vertexCount());
        for (const int index : face) {
            const oru::Vec3f p = corner(index);
            mesh->pushVertex(p.x, p.y, p.z);
        }
        mesh->pushTriangle(first, first + 1, first + 2);
        mesh->pushTriangle(first, first + 2, first + 3);
    }
    return mesh;
}

TEST(OruRefSDFMesh, MeasuresAFacetedBodyAndComesBackFromItsBytes) {
    OruRefSDFMesh reference(splitCube(), kUuid);
    EXPECT_EQ(reference.guarantee(), orusdk::DistanceGuarantee::Distance);
    EXPECT_EQ(reference.bounds().minP(), (oru::Vec3d{-1, -1, -1}));
    EXPECT_FALSE(reference.boundingBox().isEmpty());

    const auto distance = reference.getSDF(std::nullopt);
    EXPECT_EQ(distance({0, 0, 0}), -1);
    EXPECT_EQ(distance({2, 0, 0}), 1);
    // The nearest face is x = 1, at 1 - 0.5 = 0.5, and the sign is negative inside.
    EXPECT_EQ(distance({0.5, 0.25, -0.1}), -0.5);
    // With a range, what lies beyond its larger end reads as that end.
    EXPECT_EQ(reference.getSDF(orusdk::OruInterval<1>{-0.5, 0.25})({4, 0, 0}), 0.5);
    // The clamp is the same on both sides: the centre is 1 deep and reads as -0.5, the range's
    // larger end by magnitude.
    EXPECT_EQ(reference.getSDF(orusdk::OruInterval<1>{-0.5, 0.25})({0, 0, 0}), -0.5);

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(reference.persistToBuffer(bytes));
    OruRefSDFMesh restored(bytes, kUuid);
    ASSERT_TRUE(restored.mesh());
    const auto again = restored.getSDF(std::nullopt);
    for (const oru::Vec3d p : {oru::Vec3d{0.3, -0.2, 0.9}, oru::Vec3d{1.5, 1.5, 1.5}, oru::Vec3d{-0.99, 0, 0}})
        EXPECT_EQ(again(p), distance(p));
}

TEST(OruRefSDFMesh, WithoutAMeshMeasuresNothingAndSavesNothing) {
    auto empty = IndexedMesh::make();
    auto outOfRange = splitCube();
    // The cube has 24 vertices, so 99 is out of range. One bad triangle makes the reference drop
    // the whole mesh, though the other twelve are sound.
    outOfRange->pushTriangle(0, 1, 99);
    const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5};
    std::vector<std::unique_ptr<OruRefSDFMesh>> references;
    references.push_back(std::make_unique<OruRefSDFMesh>(Zo::StrongRef<IndexedMesh>(), kUuid));
    references.push_back(std::make_unique<OruRefSDFMesh>(empty, kUuid));
    references.push_back(std::make_unique<OruRefSDFMesh>(outOfRange, kUuid));
    references.push_back(std::make_unique<OruRefSDFMesh>(garbage, kUuid));
    // The four cases, a null mesh, an empty one, a bad index and unreadable bytes, must end in the
    // same state and be indistinguishable to callers.
    for (const auto& reference : references) {
        EXPECT_FALSE(reference->mesh());
        EXPECT_FALSE(reference->bounds().isValid());
        EXPECT_TRUE(reference->boundingBox().isEmpty());
        EXPECT_EQ(reference->getSDF(std::nullopt)({0, 0, 0}), 0);
        std::vector<std::uint8_t> bytes{7};
        EXPECT_FALSE(reference->persistToBuffer(bytes));
        // A failed load is reported by its result, and here it starts from a reference that is
        // already without a mesh.
        EXPECT_FALSE(reference->initFromBuffer(garbage));
    }
}

TEST(OruRefSDFMesh, AnswersRunsAndEightThreadsAsSinglePoints) {
    tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1); // see the winding number's test
    OruRefSDFMesh reference(splitCube(), kUuid);
    std::vector<oru::Vec3f> points;
    // A line of points from x = -1.5 to just under 1.5 with a gentle wave in y. It enters the cube
    // at x = -1 and leaves at x = 1, so both signs and the clamped stretches occur.
    for (int i = 0; i < 4000; ++i)
        points.push_back({-1.5f + 0.00075f * float(i), 0.2f * std::sin(0.01f * float(i)), 0.3f});
    const auto single = reference.getSDF(orusdk::OruInterval<1>{-0.25, 0.25});
    std::vector<float> run(points.size());
    // The band equals the larger end of the range given to the single-point function. With
    // different limits the clamped points would not match.
    reference.getBatchSDF()(points, {.band = 0.25f, .needsSign = true}, run);
    std::vector<float> parallel(points.size());
    std::vector<std::thread> threads;
    for (std::size_t first = 0; first < 8; ++first)
        threads.emplace_back([&, first] {
            // The threads take interleaved points and write separate elements, while all of them
            // call the one distance function.
            for (std::size_t i = first; i < points.size(); i += 8)
                parallel[i] = float(single(points[i].as<double>()));
        });
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The single-point function returns a double, so it is narrowed to float before being
        // compared exactly with the run.
        EXPECT_EQ(run[i], float(single(points[i].as<double>()))) << i;
        EXPECT_EQ(parallel[i], run[i]) << i;
    }
}

} // namespace
