// The volumetric features that a feature declares among its predecessors, and how, for each kind of feature on one
// body: the lattice that made the model, a texture and a density offset added to it, and the removal of the model; a
// lattice on another body stays out of all of them.
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/DesignCapture/DcVolFieldRemoveModel.h"
#include "VolField/DesignCapture/DcVolFieldTexture.h"
#include "VolField/Workers/VolFieldModifyModelWorker.h"
#include "VolField/Workers/VolFieldTextureWorker.h"

#include <gmock/gmock.h>

#include <memory>
#include <utility>

namespace Test {
namespace {

using namespace ZaVF;
using Za::DcServer::eDcComputeOk;
using Za::DesignCapture::DcFeature;
using Za::DesignCapture::eDcDependencyInput;
using Za::DesignCapture::eDcDependencySequence;
using Za::DesignCapture::eDcDependencySequenceOnObjectLife;
using Za::DesignCapture::EDcDependencyType;

using Declared = std::vector<std::pair<const DcFeature*, EDcDependencyType>>;

/// The volumetric features among the feature's predecessors, in the order declared, each with its kind.
Declared volumetricPredecessors(const DcFeature& feature) {
    // The feature fills the list itself, so what is tested is its own declaration and not a
    // relation worked out from the timeline.
    Za::DesignCapture::DcDependencies dependencies;
    feature.getPredecessors(dependencies);
    Declared declared;
    // Predecessors of other kinds are dropped by the cast, so an empty result does not mean that
    // the feature has none. Repeats are kept: a feature declared under two kinds, or twice under
    // one, gives two entries.
    for (const auto& entry : dependencies.entries())
        if (const auto* other = dynamic_cast<const DesignCapture::DcVolFieldBase*>(entry.node.get()))
            declared.emplace_back(other, entry.type);
    return declared;
}

class FeatureDependencies : public LatticeFeature {
protected:
    /// Asks the filled worker for its feature inside a request, as a dialog does; the timeline computes it.
    template <class Worker>
    Zo::StrongRef<DcFeature> record(const std::function<void(Worker&)>& fill) {
        // Declared outside the lambda because the feature must outlive it. The worker is destroyed
        // when the lambda ends, and the status is read only after the request has returned and the
        // feature has computed.
        Zo::StrongRef<DcFeature> feature;
        request([&] {
            const std::unique_ptr<Worker> worker(Worker::make());
            fill(*worker);
            feature = worker->makeDcFeature();
        });
        EXPECT_TRUE(feature);
        // The check above is not fatal, so a null feature must be kept from being dereferenced
        // here.
        if (feature) {
            EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
        }
        return feature;
    }
};

// The order of creation matters: lattice, texture, offset and removal act on one body, each after
// the one before, and the expected lists follow from that order. The second lattice stands on the
// mesh body and must appear in no other feature's list.
TEST_F(FeatureDependencies, EachKindOfFeatureDeclaresTheEarlierFeaturesOnItsModelOrBodyByItsOwnRules) {
    const Zo::StrongRef<DcFeature> lattice = createLattice(gyroid(view().bodyPath(), 0.3));
    const Zo::StrongRef<DcFeature> elsewhere = createLattice(gyroid(view().meshBodyPath(), 0.3));
    ASSERT_TRUE(lattice && elsewhere);
    // The worker type is written out because it cannot be deduced from a lambda passed as a
    // std::function.
    const Zo::StrongRef<DcFeature> texture = record<VolFieldTextureWorker>([&](VolFieldTextureWorker& worker) {
        worker.getTextureDesc() =
            TextureDesc(GeomRefDesc(view().bodyPath(), "", ""), {GeomRefDesc(topFace(view()), "", "")},
                        TextureDesc::TexturePattern(0), 0.5, {2, 2, 2}, {}, {});
    });
    const Zo::StrongRef<DcFeature> offset = record<VolFieldModifyModelWorker>([&](VolFieldModifyModelWorker& worker) {
        DensityOffsetDesc skin(1.0, 1.0, DensityOffsetDesc::Cosine, 1.0, DensityOffsetDesc::Maximum, false, true,
                               {GeomRefDesc(topFace(view()), "", "")});
        // The model is looked up when the request runs, after the lattice and texture have been
        // computed.
        worker.set(modelOf(view().body)->getModelObjectPath(), skin);
    });
    ASSERT_TRUE(texture && offset);
    Zo::StrongRef<DcFeature> removal;
    request([&] {
        // Made directly from the timeline fragment and the model, without a worker, so record()
        // does not serve here and the status is checked separately.
        removal = DesignCapture::DcVolFieldRemoveModel::make(view().bracket->fragment(), modelOf(view().body));
    });
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->computeStatus(), eDcComputeOk) << Zo::toUtf8(removal->statusMessage());

    // The rows hold plain pointers borrowed from the strong references above, which stay in scope
    // until the loop has finished.
    const struct {
        const char* what;
        const DcFeature* feature;
        Declared declared;
    } cases[] = {
        {"the lattice that made the model starts the body's history", lattice.get(), {}},
        {"a lattice on another body", elsewhere.get(), {}},
        {"the texture added to the lattice: after it, and built on it",
         texture.get(),
         {{lattice.get(), eDcDependencySequence}, {lattice.get(), eDcDependencyInput}}},
        {"the offset: after both, nearest first, built on the lattice, and modifying the lattice's graph",
         offset.get(),
         {{texture.get(), eDcDependencySequence},
          {lattice.get(), eDcDependencySequence},
          {lattice.get(), eDcDependencyInput},
          {lattice.get(), eDcDependencyInput}}},
        {"the removal: of what the lattice made, after all on the model, and after no earlier removal",
         removal.get(),
         {{lattice.get(), eDcDependencyInput},
          {offset.get(), eDcDependencySequenceOnObjectLife},
          {texture.get(), eDcDependencySequenceOnObjectLife},
          {lattice.get(), eDcDependencySequenceOnObjectLife}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Vector equality compares order, kind and number together. For the offset all four
        // entries must match, including the lattice's two input entries; one of them missing would
        // fail the row.
        EXPECT_EQ(volumetricPredecessors(*c.feature), c.declared);
    }
}

// Three features follow one another on the same body: a lattice, its removal and a new lattice.
// The new one must name the removal alone, although the first lattice is also an earlier feature
// there.
TEST_F(FeatureDependencies, ALatticeMadeAfterARemovalStartsOverFromIt) {
    const Zo::StrongRef<DcFeature> first = createLattice(gyroid(view().bodyPath(), 0.3));
    ASSERT_TRUE(first);
    Zo::StrongRef<DcFeature> removal;
    request([&] {
        removal = DesignCapture::DcVolFieldRemoveModel::make(view().bracket->fragment(), modelOf(view().body));
    });
    ASSERT_TRUE(removal);
    const Zo::StrongRef<DcFeature> second = createLattice(gyroid(view().bodyPath(), 0.5));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->computeStatus(), eDcComputeOk) << Zo::toUtf8(second->statusMessage());
    // The extra parentheses keep the comma inside the braces from being read as a separator
    // between macro arguments.
    EXPECT_EQ(volumetricPredecessors(*second), (Declared{{removal.get(), eDcDependencySequenceOnObjectLife}}))
        << "only the nearest creator or remover on the body";
}

} // namespace
} // namespace Test
