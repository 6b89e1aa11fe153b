#include "Platform/Kernel/Evaluation/UpdatingGridSampler.h"
#include "Tests/Platform/Kernel/KernelFixture.h"

namespace {

using orusdk::BoxWithGrid;
using orusdk::ChannelDescriptor;

class GridSampler : public Testing::KernelFixture {};

TEST_F(GridSampler, SamplesAChannelInGridOrderAndAgainOnlyWhenItChanges) {
    auto* node = add(graph(), "FunctionVectorToScalar", {{"function", std::string("x + 10*y + 100*z")}});
    feed(graph(), ChannelDescriptor::boundary_sdf(), node);
    orusdk::UpdatingGridSampler<float> sampler(
        orusdk::IndirectFieldRef::create_from_channel(volume->get_graph(), ChannelDescriptor::boundary_sdf()));
    const BoxWithGrid grid({0, 0, 0, 2, 3, 4}, {3, 4, 5});
    ASSERT_TRUE(sampler.rebuild_if_needed(grid).ok());
    const auto& samples = sampler.get_samples();
    ASSERT_EQ(samples.size(), 60u);
    EXPECT_FLOAT_EQ(samples[1], 1) << "x runs fastest";
    EXPECT_FLOAT_EQ(samples[3], 10);
    EXPECT_FLOAT_EQ(samples[12], 100);
    EXPECT_FLOAT_EQ(samples.back(), 2 + 30 + 400);

    const float* before = samples.data();
    ASSERT_TRUE(sampler.rebuild_if_needed(grid).ok());
    EXPECT_EQ(sampler.get_samples().data(), before);

    ASSERT_TRUE(node->node_properties().set("function", "-1"));
    ASSERT_TRUE(sampler.rebuild_if_needed(grid).ok());
    EXPECT_FLOAT_EQ(sampler.get_samples().back(), -1) << "an edit is seen on the next rebuild";
}

TEST_F(GridSampler, RefusesUnfedChannelsWrongSampleTypesAndBadGrids) {
    orusdk::UpdatingGridSampler<float> unfed(
        orusdk::IndirectFieldRef::create_from_channel(volume->get_graph(), ChannelDescriptor::boundary_sdf()));
    EXPECT_FALSE(unfed.rebuild_if_needed(BoxWithGrid({0, 0, 0, 1, 1, 1}, {2, 2, 2})).ok());

    auto* colour = add(graph(), "ConstantColor");
    feed(graph(), ChannelDescriptor::color(), colour);
    orusdk::UpdatingGridSampler<float> wrongType(
        orusdk::IndirectFieldRef::create_from_channel(volume->get_graph(), ChannelDescriptor::color()));
    EXPECT_FALSE(wrongType.rebuild_if_needed(BoxWithGrid({0, 0, 0, 1, 1, 1}, {2, 2, 2})).ok());

    orusdk::UpdatingGridSampler<oru::Vec4f> colours(
        orusdk::IndirectFieldRef::create_from_channel(volume->get_graph(), ChannelDescriptor::color()));
    const double inf = std::numeric_limits<double>::infinity();
    for (const BoxWithGrid& bad :
         {BoxWithGrid({0, 0, 0, 1, 1, 1}, {0, 2, 2}), BoxWithGrid({0, 0, 0, inf, 1, 1}, {2, 2, 2}),
          BoxWithGrid({0, 0, 0, 1, 1, 1}, {100000, 100000, 100000})}) {
        const auto outcome = colours.rebuild_if_needed(bad);
        EXPECT_FALSE(outcome.ok());
        EXPECT_FALSE(outcome.reason().empty());
        EXPECT_TRUE(colours.get_samples().empty()) << "a failed rebuild changes nothing";
    }
    ASSERT_TRUE(colours.rebuild_if_needed(BoxWithGrid({0, 0, 0, 1, 1, 1}, {2, 1, 1})).ok());
    EXPECT_EQ(colours.get_samples().at(1), (oru::Vec4f{0, 0, 0, 1}));
}

TEST_F(GridSampler, AFieldOfAClientsCallbackIsNeverTakenAsTheSame) {
    auto* sphere = add(graph(), "SphereSDF");
    feed(graph(), ChannelDescriptor::boundary_sdf(), sphere);
    const auto a = volume->get_evaluator(ChannelDescriptor::boundary_sdf()).value;
    const auto b = volume->get_evaluator(ChannelDescriptor::boundary_sdf()).value;
    EXPECT_TRUE(a->is_same_field(*b));
    ASSERT_TRUE(sphere->node_properties().set("radius", 2.0));
    EXPECT_FALSE(a->is_same_field(*volume->get_evaluator(ChannelDescriptor::boundary_sdf()).value));
}

} // namespace
