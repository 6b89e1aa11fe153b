// The description nodes of a lattice feature as a client's edits reach them through its worker: which nodes are kept,
// made and removed, and the sections that the feature's dialog shows.
#include "Platform/Host/Timeline/ParameterSection.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"

#include <gmock/gmock.h>

#include <memory>

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldCreateLattice;
using testing::ElementsAre;

/// An offset of `thickness` from geometry that the model's store knows by `uuid`.
DensityOffsetDesc offset(double thickness, const std::string& uuid) {
    // The reference has an empty path and rests on `uuid` alone, so equal uuids stand for the same
    // geometry in the tests below.
    return DensityOffsetDesc(thickness, 0.5, DensityOffsetDesc::Cosine, 0.9, DensityOffsetDesc::Maximum, false, true,
                             {GeomRefDesc({}, uuid, "")});
}

// One curve point for each position, in the same order; the value is 0.5 throughout, so the
// positions tell the points apart.
DensityAlongCurveDesc alongCurve(const std::vector<double>& positions) {
    std::vector<CurvePoint> points;
    for (const double position : positions)
        points.push_back({.interpolationMethod = 2, .curveParameterType = 1, .position = position, .value = 0.5});
    return DensityAlongCurveDesc({GeomRefDesc({}, "curve", "")}, points);
}

class LatticeNodes : public LatticeFeature {
protected:
    /// A feature made from a worker with these extras, and a worker that carries its edits.
    Zo::StrongRef<DcVolFieldCreateLattice> make(const DensityAlongCurveDesc& curve,
                                                const std::vector<DensityOffsetDesc>& offsets) {
        // Declared outside the request, so that the feature is still held after the worker made in
        // the lambda is gone.
        Zo::StrongRef<Za::DesignCapture::DcFeature> made;
        request([&] {
            const auto worker = edit(curve, offsets);
            made = worker->makeDcFeature();
        });
        return dynamic_cast<DcVolFieldCreateLattice*>(made.get());
    }
    // Gives a fresh worker filled with the whole description, not a difference: an empty curve or
    // list asks for those nodes to go.
    std::unique_ptr<VolFieldCreateLatticeWorker> edit(const DensityAlongCurveDesc& curve,
                                                      const std::vector<DensityOffsetDesc>& offsets) {
        std::unique_ptr<VolFieldCreateLatticeWorker> worker(VolFieldCreateLatticeWorker::make());
        worker->getBaseModelDesc() = gyroid(view().bodyPath(), 0.4);
        worker->getDensityAlongCurveDesc() = curve;
        worker->getDensityOffsetDescs() = offsets;
        return worker;
    }
    // Reads the thicknesses back out of the nodes, in node order, so a test sees what the feature
    // stored and not what the worker was given.
    static std::vector<double> thicknesses(const DcVolFieldCreateLattice& feature) {
        std::vector<double> values;
        for (const auto& node : feature.densityOffsetDescs()) {
            DensityOffsetDesc stored;
            node->getData(stored);
            values.push_back(stored.getBaseOffset().value());
        }
        return values;
    }
};

// Two of the three offsets share geometry "a", so matching by geometry alone could give both the
// same node. The edit keeps a and a, and trades b for c.
TEST_F(LatticeNodes, OffsetsOnTheSameGeometryKeepANodeEachAndOnlyTheirValuesChange) {
    const auto feature = make({}, {offset(1, "a"), offset(2, "a"), offset(3, "b")});
    ASSERT_TRUE(feature);
    // A copy of the list, which the edit can't change; its third node is still asked for its
    // fragment after the feature dropped it.
    const auto before = feature->densityOffsetDescs();
    ASSERT_EQ(before.size(), 3u);

    request([&] { feature->workerToFeature(edit({}, {offset(4, "a"), offset(5, "a"), offset(6, "c")}).get()); });
    const auto& after = feature->densityOffsetDescs();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]) << "the second offset on the same geometry keeps its own node";
    EXPECT_NE(after[2], before[2]) << "new geometry, new node";
    EXPECT_FALSE(before[2]->designFragment()) << "the vanished offset's node is gone";
    EXPECT_THAT(thicknesses(*feature), ElementsAre(4, 5, 6));
}

// One feature goes from 2 points to 3 and then to 1, so its parameters go from 4 to 6 to 2, two
// for each point.
TEST_F(LatticeNodes, TheCurvePointsFollowTheDescriptionInNumber) {
    const auto feature = make(alongCurve({0, 1}), {});
    ASSERT_TRUE(feature && feature->densityAlongCurveDesc());
    for (const std::vector<double>& positions : {std::vector<double>{0, 0.5, 1}, std::vector<double>{0.2}}) {
        // Filled before the edit and held by strong references, so that parameters dropped by the
        // edit can still be questioned below.
        std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> old;
        feature->densityAlongCurveDesc()->getAllParameters(old);
        request([&] { feature->workerToFeature(edit(alongCurve(positions), {}).get()); });
        DensityAlongCurveDesc stored;
        feature->densityAlongCurveDesc()->getData(stored);
        std::vector<double> read;
        for (const CurvePoint& point : stored.getCurvePoints())
            read.push_back(point.position.value());
        EXPECT_EQ(read, positions);
        std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> parameters;
        feature->densityAlongCurveDesc()->getAllParameters(parameters);
        EXPECT_EQ(parameters.size(), 2 * positions.size());
        EXPECT_EQ(parameters.front(), old.front()) << "a kept point keeps its parameter";
        // A kept parameter is listed once and has a fragment; a dropped one is not listed and has
        // none. From 3 points to 1, two of the six stay and four go.
        for (const auto& parameter : old)
            EXPECT_EQ(bool(parameter->designFragment()), std::ranges::count(parameters, parameter) == 1)
                << "a surplus point's parameters leave the fragment";
    }

    request([&] { feature->workerToFeature(edit({}, {}).get()); });
    EXPECT_FALSE(feature->densityAlongCurveDesc()) << "no curve, no node";
}

TEST_F(LatticeNodes, TheDialogShowsASectionForEachDescriptionWithParameters) {
    const auto feature = make(alongCurve({0.1}), {offset(1, "a"), offset(2, "b")});
    ASSERT_TRUE(feature);
    std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>> sections;
    feature->getConfigurableParameters(sections);
    std::vector<std::wstring> titles;
    std::vector<std::size_t> counts;
    for (const auto& section : sections) {
        titles.push_back(section->title());
        counts.push_back(section->parameters().size());
    }
    // The sections come in a fixed order: the setup, the curve, then the offsets numbered by place
    // from 1.
    EXPECT_THAT(titles, ElementsAre(L"Setup", L"Solidity (Gradient Along Path)", L"Selection Set 1 (Offset)",
                                    L"Selection Set 2 (Offset)"));
    EXPECT_THAT(counts, ElementsAre(4, 2, 3, 3)) << "a single curve point is the start alone";
    EXPECT_EQ(sections[0]->parameters()[0]->label(), L"Solidity (Uniform)");
}

// The feature is made even though its compute fails, which is why the tests above can look at its
// nodes without asking for its status. Dropping the offset in an edit is enough to bring the
// lattice back.
TEST_F(LatticeNodes, AnOffsetWhoseGeometryIsUnknownFailsTheLatticeUntilItGoes) {
    const auto feature = make({}, {offset(1, "a")});
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), Za::DcServer::eDcComputeFailed);
    EXPECT_THAT(feature->statusMessage(), testing::StartsWith(L"Failed graph mutator addDensityOffset."));
    request([&] { feature->workerToFeature(edit({}, {}).get()); });
    EXPECT_EQ(feature->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_TRUE(modelOf(view().body));
}

} // namespace
} // namespace Test
