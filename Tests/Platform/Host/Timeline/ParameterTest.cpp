/*
 * Checks how a changed parameter reaches the timeline: one is edited through the sections its
 * feature offers, another is made for a feature, saved and found again after reopening. Each edit
 * runs in a request, and the log then shows which features were rolled back and computed.
 */
#include "Platform/Host/Timeline/DcUtility.h"
#include "Platform/Host/Timeline/ParameterSection.h"
#include "Tests/Platform/Host/Timeline/StepFeature.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

using testing::ElementsAre;
using namespace Za::DesignCapture;

class Parameters : public TimelineTest {
protected:
    Parameters() : steps(makeSteps({{L"A", 1}, {L"B", 2, 0}})) {}
    std::vector<Zo::StrongRef<StepFeature>> steps;
};

TEST_F(Parameters, AParameterEditedThroughTheFeaturesDialogRecomputesIt) {
    std::vector<std::shared_ptr<ParameterSection>> sections;
    steps[1]->getConfigurableParameters(sections);
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(sections[0]->parameters().size(), 1u);
    EXPECT_EQ(sections[0]->position(), ParameterSection::kDefaultPosition);
    auto& amount = dynamic_cast<DcDoubleParameter&>(*sections[0]->parameters()[0]->parameter());
    // B adds its new amount to A's result, 1 + 5 = 6; A comes earlier in the timeline and is left
    // alone.
    request([&] { amount.update(5); });
    EXPECT_THAT(timelineLog(), ElementsAre("back B", "compute B"));
    EXPECT_THAT(tally().values, ElementsAre(1, 6));
}

TEST_F(Parameters, KeepTheirValueNameAndUnitInFilesAndMarkTheirFeature) {
    // A does not name this parameter among its predecessors, so the later recompute of A rests on
    // the parent given here.
    request([&] { DcIntParameter::make(&fragment(), 7, steps[0].get(), L"Count", eDcUnitLength); });
    const auto opened = reopen();
    ASSERT_TRUE(opened);
    DcIntParameter* count = nullptr;
    for (const auto& [id, entity] : opened->segment()->entities())
        if (auto* found = dynamic_cast<DcIntParameter*>(entity))
            count = found;
    ASSERT_TRUE(count);
    EXPECT_EQ(count->value(), 7);
    EXPECT_EQ(count->name(), L"Count");
    EXPECT_EQ(count->unitType(), eDcUnitLength);
    ASSERT_EQ(count->parentFeatures().size(), 1u);
    EXPECT_EQ(count->designFragment(), DcUtility::getRootFragment(opened.get()));

    // Drops what the request that made the parameter may have logged.
    timelineLog().clear();
    request([&] { count->update(8); }, opened.get());
    EXPECT_THAT(timelineLog(), ElementsAre("back B", "back A", "compute A", "compute B"));
}

} // namespace
} // namespace Test
