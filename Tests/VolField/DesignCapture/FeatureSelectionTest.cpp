// A volumetric feature, picked in the timeline, is selected as a volumetric feature with no bounds of its own.
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/Selection/VolFieldLogicalSelections.h"

#include <gtest/gtest.h>

namespace {

using FeatureSelection = Test::LatticeFeature;

TEST_F(FeatureSelection, APickedFeatureIsAVolumetricFeatureWithAnEmptyBox) {
    const auto feature = createLattice(gyroid(view().bodyPath(), 0.4));
    ASSERT_TRUE(feature);
    const Zo::StrongRef<Zo::LogicalSelection> selection = Zo::makeSelection({feature.get()});
    const auto* picked = dynamic_cast<const ZaVF::VolFieldDcFeatureSelection*>(selection.get());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->getVolFieldFeature(), feature.get());
    // Named as the timeline names the feature.
    EXPECT_EQ(selection->userName(), feature->name());
    EXPECT_EQ(selection->typeName(), L"Volumetric Feature");

    Zo::BBox box;
    box.set({1, 2, 3}, {4, 5, 6});
    EXPECT_TRUE(selection->calculateBounds(box));
    EXPECT_TRUE(box.isEmpty());
}

} // namespace
