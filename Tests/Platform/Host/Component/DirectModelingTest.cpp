// A design modelled directly: no component keeps a timeline until the design is converted, which gives each component
// one and announces it, so that add-ins can record in it what they hold.
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantAssetAdapter.h"
#include "Platform/Host/Component/DirectToParametricEvent.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/Timeline/DcData.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcUtility.h"
#include "Tests/Platform/Host/Timeline/StepFeature.h"
#include "Tests/Support/Assembly.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

using testing::ElementsAre;
using namespace Za::DesignCapture;

/// Hears every conversion, and answers as `answer` says.
class Listener final : public Za::DirectToParametricEventSite {
public:
    // The event is noted before the answer runs, so heard is complete whatever the answer does. An
    // empty answer is skipped, as calling an empty std::function throws.
    void onEvent(Za::DirectToParametricEvent* event) override {
        heard.emplace_back(event->component(), event->fragment());
        if (answer)
            answer(*event);
    }

    std::function<void(Za::DirectToParametricEvent&)> answer;
    std::vector<std::pair<Za::BrevantComponent*, DcDesignFragment*>> heard;
};

class DirectModeling : public Assembly {
protected:
    // With false the fixture's design starts without timelines. The members are constructed before
    // this body runs, so the listener exists when its address is handed over.
    DirectModeling() : Assembly(false) { Za::DirectToParametricEventSource::get()->subscribe(&m_listener); }

    // A missing adapter fails the test and gives false, so that it is not followed as a null
    // pointer.
    static bool isDirect(Zo::Asset& design) {
        const auto adapter = Za::BrevantAssetAdapter::queryAdapter(&design);
        EXPECT_TRUE(adapter);
        return adapter && adapter->isInDirectModelingEnvironment();
    }
    /// Converts the design in one request; the conversion's own answer.
    bool convert(Zo::Status& status) {
        // The conversion's answer is kept apart from the request's status, and it stays false if
        // the change is not run.
        bool converted = false;
        Zo::RequestProcessor::processChange(
            asset(),
            [&](Zo::Status& inner) {
                converted = Za::BrevantAssetAdapter::queryAdapter(&asset())->convertToParametric(inner);
            },
            status);
        return converted;
    }
    static std::vector<std::wstring> namesIn(const DcDesignFragment& fragment) {
        std::vector<std::wstring> names;
        for (const auto& feature : fragment.creationOrderFeatures().getAll())
            names.push_back(feature->name());
        return names;
    }

    Listener m_listener;
};

TEST_F(DirectModeling, KeepsNoTimelineInAnyComponentAlsoOnceSavedAndOpened) {
    EXPECT_TRUE(isDirect(asset()));
    EXPECT_FALSE(view().root->fragment());
    EXPECT_FALSE(view().bracket->fragment());
    EXPECT_FALSE(DcUtility::getRootFragment(&asset()));

    const auto opened = reopen();
    EXPECT_TRUE(isDirect(*opened));
    EXPECT_FALSE(viewOf(*opened).bracket->fragment());

    // An asset that is no design has no adapter.
    Zo::Asset bare(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    // This asset has the right type but nothing in it, so the type alone is not enough to get an
    // adapter. A null asset gives none either.
    EXPECT_FALSE(Za::BrevantAssetAdapter::queryAdapter(&bare));
    EXPECT_FALSE(Za::BrevantAssetAdapter::queryAdapter(nullptr));
}

TEST_F(DirectModeling, ConversionGivesEachComponentATimelineThatOnlyTheHandedOverFeaturesJoin) {
    // Held by the design, so that the design saves with the features that read it.
    const Zo::StrongRef<Part> held = Part::make(view().bracket->constructionGeometry());
    view().bracket->constructionGeometry()->addChild(held);
    // The features write the values they compute into this part, which shows later which of them
    // ran.
    Part& tally = *held;
    m_listener.answer = [&](Za::DirectToParametricEvent& event) {
        if (event.component() != view().bracket)
            return;
        // Made in the new timeline but not passed to addBaseFeature, so it must be gone once the
        // conversion ends.
        StepFeature::make(*event.fragment(), tally, L"Not handed over", 1);
        event.addBaseFeature(StepFeature::make(*event.fragment(), tally, L"Handed over", 2));
        // A null feature adds nothing and does not make the conversion fail.
        event.addBaseFeature(nullptr);
    };
    Zo::Status status;
    EXPECT_TRUE(convert(status));
    EXPECT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());

    const View converted = view();
    EXPECT_FALSE(isDirect(asset()));
    ASSERT_TRUE(converted.root->fragment());
    ASSERT_TRUE(converted.bracket->fragment());
    EXPECT_THAT(m_listener.heard, ElementsAre(std::pair{converted.root, converted.root->fragment()},
                                              std::pair{converted.bracket, converted.bracket->fragment()}))
        << "root first, each with its new timeline";
    EXPECT_EQ(DcUtility::getRootFragment(&asset()), converted.root->fragment());
    // The listener answered for the bracket alone, so the root's timeline exists but is empty.
    EXPECT_TRUE(converted.root->fragment()->creationOrderFeatures().getAll().empty());

    DcDesignFragment& timeline = *converted.bracket->fragment();
    EXPECT_THAT(namesIn(timeline), ElementsAre(L"Handed over"));
    // at(0) throws on an empty timeline, where an index would read past the end.
    const auto* joined = dynamic_cast<StepFeature*>(timeline.creationOrderFeatures().getAll().at(0).get());
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->computeStatus(), Za::DcServer::eDcComputeOk) << "computed before the request ended";
    EXPECT_THAT(tally.values, ElementsAre(2)) << "the other never computed";
    // The other left the fragment with its parameter: what is left is the joined feature and its own.
    const auto* nodes = dynamic_cast<const Zo::Managed::ManagedGroupEntity*>(timeline.nodes().get());
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->children().size(), 2u);
    for (const auto& node : nodes->children()) {
        // Nodes that are no DcData are passed over. The data that is found must have the joined
        // feature as its only parent, so nothing of the dropped feature remains.
        const auto* data = dynamic_cast<const DcData*>(node.get());
        if (data) {
            ASSERT_EQ(data->parentFeatures().size(), 1u);
            EXPECT_EQ(data->parentFeatures()[0].get(), joined);
        }
    }

    // Once converted, a design converts no more.
    Zo::Status again;
    EXPECT_FALSE(convert(again));
    EXPECT_TRUE(again.isError());
    // Still the two events of the first conversion: the refused one announces nothing.
    EXPECT_EQ(m_listener.heard.size(), 2u);

    // A single undo takes back the whole conversion, the timelines and the feature that joined
    // included.
    ASSERT_TRUE(asset().history().undo());
    EXPECT_TRUE(isDirect(asset()));
    EXPECT_FALSE(view().bracket->fragment());
    ASSERT_TRUE(asset().history().redo());
    // The comparison is by address. The undone timeline is kept alive by the history, so the
    // reference taken before the undo still names it.
    EXPECT_EQ(view().bracket->fragment(), &timeline) << "the same timeline back";
    EXPECT_THAT(namesIn(timeline), ElementsAre(L"Handed over"));

    const auto opened = reopen();
    EXPECT_FALSE(isDirect(*opened));
    EXPECT_THAT(namesIn(*viewOf(*opened).bracket->fragment()), ElementsAre(L"Handed over"));
}

} // namespace
} // namespace Test
