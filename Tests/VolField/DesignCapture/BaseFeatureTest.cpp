// Models of a design modelled directly, and what becomes of them as the design is converted: each valid one recorded
// by a base feature that rolls it like any creating feature, each invalid one dropped; the base feature's failures;
// the design saved and opened in either environment.
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/VolField/DesignCapture/DirectModelFixture.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/DesignCapture/DcVolFieldRemoveModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldBaseFeature;
using Za::DcServer::eDcComputeFailed;
using Za::DcServer::eDcComputeOk;

/// The lines of a feature's status message.
std::vector<std::wstring> linesOf(const std::wstring& text) {
    // A newline at the end adds no empty line, and an empty text gives an empty list.
    std::vector<std::wstring> lines;
    std::wistringstream stream(text);
    for (std::wstring line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Starts in the direct environment with one lattice on the solid body and one on the mesh body.
// After convert(), features[0] belongs to the solid's model and features[1] to the mesh's, and the
// tests rely on that order.
class BaseFeature : public DirectModel {
protected:
    BaseFeature() : m_solid(latticeNow(view().bodyPath(), 0.4)), m_mesh(latticeNow(view().meshBodyPath(), 0.3)) {}

    // Members are initialized in the order of their declaration, so m_solid must stay first for
    // its model to be made first.
    Zo::StrongRef<VolFieldModel> m_solid;
    Zo::StrongRef<VolFieldModel> m_mesh;
};

TEST_F(BaseFeature, ConversionRecordsEachValidModelInABaseFeatureThatRollsItLikeACreatingFeature) {
    ASSERT_TRUE(m_solid && m_mesh);
    ASSERT_EQ(m_solid->isValid(), "");
    ASSERT_EQ(m_mesh->isValid(), "");
    // Taken before the conversion, to show later that neither recording nor rolling changes the
    // model.
    const std::string solidState = m_solid->persistedState();
    convert();

    EXPECT_FALSE(isDirect());
    EXPECT_TRUE(view().root->fragment()->creationOrderFeatures().getAll().empty())
        << "the root component has no models root: nothing is recorded there";
    const auto features = baseFeatures();
    ASSERT_EQ(features.size(), 2u);
    ASSERT_EQ(timeline().creationOrderFeatures().getAll().size(), 2u);
    // In the order of the features, so that one index serves both.
    const Zo::StrongRef<VolFieldModel> models[] = {m_solid, m_mesh};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(features[i]->name(), L"Volumetric Model Base Feature");
        EXPECT_EQ(features[i]->computeStatus(), eDcComputeOk) << Zo::toUtf8(features[i]->statusMessage());
        EXPECT_TRUE(std::filesystem::is_regular_file(features[i]->timelineIconPath()));
        EXPECT_TRUE(features[i]->createsVolFieldModel());
        // The feature says that it creates a model, yet gives None as the type, so callers cannot
        // tell a base feature's model by createsModelType.
        EXPECT_EQ(features[i]->createsModelType(), VolFieldModelType::None);
        Zo::Status status;
        EXPECT_EQ(features[i]->getVolFieldModel(status), models[i]);
        EXPECT_EQ(DesignCapture::DcVolFieldCreateModelBase::findCreateFeatureForModel(models[i].get()), features[i]);
    }
    EXPECT_EQ(modelOf(view().body), m_solid);
    EXPECT_EQ(modelOf(view().meshBody), m_mesh);
    EXPECT_EQ(m_solid->persistedState(), solidState) << "the model is recorded as it was";

    // The second round starts from models that the timeline itself put back, not from those that
    // the conversion left in place.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Position 0 lies before both base features and position 2 after both, so the models leave
        // and return together.
        request([&] { timeline().moveTimelineEnd(0); });
        EXPECT_FALSE(modelOf(view().body));
        EXPECT_FALSE(modelOf(view().meshBody));
        request([&] { timeline().moveTimelineEnd(2); });
        EXPECT_EQ(modelOf(view().body), m_solid) << "the same entity back";
        EXPECT_EQ(modelOf(view().meshBody), m_mesh);
        EXPECT_EQ(m_solid->persistedState(), solidState);
        EXPECT_EQ(features[0]->computeStatus(), eDcComputeOk) << Zo::toUtf8(features[0]->statusMessage());
    }

    // Suppressed, the feature leaves its model out of the design.
    request([&] { timeline().suppress(*features[1], true); });
    // Suppressing one base feature must not touch the model of the other.
    EXPECT_FALSE(modelOf(view().meshBody));
    EXPECT_EQ(modelOf(view().body), m_solid);
    request([&] { timeline().suppress(*features[1], false); });
    EXPECT_EQ(modelOf(view().meshBody), m_mesh);

    // A later feature on the model builds on its base feature.
    Zo::StrongRef<DesignCapture::DcVolFieldRemoveModel> remove;
    request([&] { remove = DesignCapture::DcVolFieldRemoveModel::make(&timeline(), m_solid); });
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->computeStatus(), eDcComputeOk) << Zo::toUtf8(remove->statusMessage());
    Za::DesignCapture::DcDependencies dependencies;
    // Collects the nodes that the remove feature depends on; the solid's base feature must be
    // among them, and the mesh's must not.
    remove->getPredecessors(dependencies);
    const auto dependsOn = [&](const Za::DesignCapture::DcFeature* feature) {
        return std::ranges::any_of(dependencies.entries(),
                                   [&](const auto& entry) { return entry.node.get() == feature; });
    };
    EXPECT_TRUE(dependsOn(features[0]));
    EXPECT_FALSE(dependsOn(features[1])) << "another model's";
    // The remove feature has computed, so its model is out of the design although its base feature
    // still succeeds.
    EXPECT_FALSE(modelOf(view().body));
    // The remove feature is third in the timeline: position 2 stops just before it and brings the
    // model back, position 3 includes it again.
    request([&] { timeline().moveTimelineEnd(2); });
    EXPECT_EQ(modelOf(view().body), m_solid);
    request([&] { timeline().moveTimelineEnd(3); });
    EXPECT_FALSE(modelOf(view().body));

    // Undone, the design is modelled directly again, with its models in place.
    while (asset().history().canUndo() && !isDirect())
        ASSERT_TRUE(asset().history().undo());
    // The loop does not count steps. It ends at the one that takes the conversion back, or when
    // none is left, and this check tells the two apart.
    EXPECT_TRUE(isDirect());
    EXPECT_EQ(modelOf(view().body), m_solid);
    EXPECT_EQ(modelOf(view().meshBody), m_mesh);
    EXPECT_FALSE(view().bracket->fragment());
}

TEST_F(BaseFeature, ConversionDropsInvalidModelsAndTheLastTakesItsRootAlong) {
    // Held by a strong reference, so that it can still be compared once it is out of the design.
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(view().bracket);
    ASSERT_TRUE(root);
    // Both bodies deleted: neither model can bound a volume any more.
    request([&] {
        view().body->deleteFromParent();
        view().meshBody->deleteFromParent();
    });
    // Makes sure that the deletions did make both models invalid; otherwise the conversion would
    // record them and the test would check something else.
    ASSERT_NE(m_solid->isValid(), "");
    ASSERT_NE(m_mesh->isValid(), "");
    convert();

    EXPECT_TRUE(baseFeatures().empty());
    EXPECT_FALSE(m_solid->getParentModelsRoot()) << "the first left the root";
    EXPECT_EQ(m_mesh->getParentModelsRoot(), root) << "the second went with the root";
    // The root object still exists through the local reference, but the component no longer has
    // it.
    EXPECT_FALSE(VolFieldModelsRoot::get(view().bracket));
}

TEST_F(BaseFeature, AFailedComputeReportsItsMessageTagAndCodeAndLeavesTheModelOut) {
    convert();
    const auto features = baseFeatures();
    ASSERT_EQ(features.size(), 2u);
    // Expects the last three lines of the status to be the message, the tag of the step that
    // failed and the text of the code. Other lines may come before them.
    const auto expectFailure = [](const DcVolFieldBaseFeature& feature, const wchar_t* message, const char* code) {
        EXPECT_EQ(feature.computeStatus(), eDcComputeFailed);
        const std::vector<std::wstring> lines = linesOf(feature.statusMessage());
        // Must be fatal: with fewer than three lines, end() - 3 below would point before the
        // beginning.
        ASSERT_GE(lines.size(), 3u) << Zo::toUtf8(feature.statusMessage());
        EXPECT_THAT(
            std::vector(lines.end() - 3, lines.end()),
            testing::ElementsAre(message, L"[Create Compute]", Za::BrevantErrorInterface::getErrorMessage(code)));
    };

    // The mesh body's model gone for good before its feature ever rolled it back: out of the design, and no step
    // left that would bring it back.
    request([&] { m_mesh->removeFromParent(); });
    // The undo steps could bring the model back and so keep it alive; without them, m_mesh is the
    // last strong reference that the test has to drop.
    asset().history().clear();
    // A passive reference does not keep the model alive, so it turns null when the model is
    // destroyed.
    const Zo::PassiveRef<VolFieldModel> gone = m_mesh.get();
    m_mesh = nullptr;
    ASSERT_FALSE(gone) << "the model no longer exists";
    // Only an invalidated feature is computed again, so each failure below needs this call as
    // well.
    request([&] { features[1]->invalidate(); });
    expectFailure(*features[1], L"Failed to create, Volumetric Model not found.", ErrorCode::VolumetricModelNotFound);

    DcVolFieldBaseFeature& feature = *features[0];
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(view().bracket);
    // Taken out of its root by other means, the model is put back by the next compute.
    request([&] {
        // Both happen in one request, so the compute that follows finds the model already out of
        // its root.
        m_solid->removeFromParent();
        feature.invalidate();
    });
    EXPECT_EQ(feature.computeStatus(), eDcComputeOk) << Zo::toUtf8(feature.statusMessage());
    EXPECT_EQ(modelOf(view().body), m_solid);

    // A model that no feature records, on a body of its own, to be pointed at the solid's body.
    const Zo::ObjectPath extraBody = [&] {
        // Cuts the solid's path back to the bracket's bodies and appends the new block, so the
        // extra body is reached through the same component as the solid.
        Zo::ObjectPath path = view().bodyPath();
        path.pop_to(view().bracket->bodies());
        Zo::BREP::Body* block = nullptr;
        request(
            [&] { block = Zo::BREP::Body::make(*view().bracket->bodies(), Zo::JVNInterface::createBlock(20, 25)); });
        path.push(block);
        return path;
    }();
    const Zo::StrongRef<VolFieldModel> extra = latticeNow(extraBody, 0.5);
    ASSERT_TRUE(extra);

    // One way to make the compute fail, with the message and code expected for it. The cases share
    // one design, so each must be fully undone before the next.
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const wchar_t* message;
        const char* code;
    };
    const Case cases[] = {
        {"another model fills the body", [&] { extra->setBoundaryBodyObjectPath(view().bodyPath()); },
         L"Failed to create, boundary body already has a Volumetric Model.", ErrorCode::BoundaryBodyAlreadyHasModel},
        {"no models root", [&] { VolFieldModelsRoot::remove(view().bracket); },
         L"Failed to create, parent models container not found.", ErrorCode::FailedToCreateModel},
        {"no boundary body", [&] { m_solid->setBoundaryBodyObjectPath({}); },
         L"Failed to create, boundary body not found.", ErrorCode::BoundaryBodyNotFound},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.name);
        // Breaking and invalidating share one request, so the single undo below takes back both.
        request([&] {
            failing.breakIt();
            feature.invalidate();
        });
        expectFailure(feature, failing.message, failing.code);
        EXPECT_FALSE(m_solid->getParentModelsRoot()) << "rolled back before the compute, and not put back";
        // Fatal, because a design left broken would spoil the cases after it.
        ASSERT_TRUE(asset().history().undo());
        EXPECT_EQ(feature.computeStatus(), eDcComputeOk);
        EXPECT_EQ(modelOf(view().body), m_solid);
        EXPECT_EQ(VolFieldModelsRoot::get(view().bracket), root);
        // The mesh's model was destroyed above, so it is not counted; a third model would mean
        // that a compute or an undo had left one behind.
        EXPECT_EQ(root->getVolFieldModelCount(), 2u) << "the solid's model and the extra one";
    }
}

TEST_F(BaseFeature, SavedAndOpenedADesignKeepsItsEnvironmentModelsAndFeatures) {
    const std::string state = m_solid->persistedState();
    {
        // This opened design lives only in the inner block and is closed before the conversion.
        const auto opened = reopen("direct.vfd");
        EXPECT_TRUE(Za::BrevantAssetAdapter::queryAdapter(opened.get())->isInDirectModelingEnvironment());
        const View parts = viewOf(*opened);
        // A directly modelled component has no fragment, and so no timeline to look for features
        // in.
        EXPECT_FALSE(parts.bracket->fragment());
        ASSERT_TRUE(modelOf(parts.body));
        // The opened design has entities of its own, so the models are compared by their persisted
        // state, not by pointer.
        EXPECT_EQ(modelOf(parts.body)->persistedState(), state);
        EXPECT_TRUE(modelOf(parts.meshBody));
    }

    convert();
    const auto opened = reopen("converted.vfd");
    EXPECT_FALSE(Za::BrevantAssetAdapter::queryAdapter(opened.get())->isInDirectModelingEnvironment());
    const View parts = viewOf(*opened);
    ASSERT_TRUE(parts.bracket->fragment());
    const auto& features = parts.bracket->fragment()->creationOrderFeatures().getAll();
    ASSERT_EQ(features.size(), 2u);
    // A strong reference keeps the model alive while it is rolled out, so that its identity can be
    // checked at the end.
    const Zo::StrongRef<VolFieldModel> model = modelOf(parts.body);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->persistedState(), state);
    auto* base = dynamic_cast<DcVolFieldBaseFeature*>(features[0].get());
    ASSERT_TRUE(base);
    EXPECT_EQ(base->computeStatus(), eDcComputeOk);
    // Stored under its own type, which modules that know it only by name reach through its registration.
    EXPECT_NE(readDocument(path("converted.vfd")).find(DcVolFieldBaseFeature::kType.guid), std::string::npos);
    // Looks up the feature's query function by class name alone and asks it for the interface of
    // the base class, which needs no C++ type of the feature.
    const auto queryByName = Zo::InterfaceRegister::find("ZaVF::DesignCapture::DcVolFieldBaseFeature");
    ASSERT_TRUE(queryByName);
    EXPECT_TRUE(queryByName(base, DesignCapture::DcVolFieldCreateModelBase::interfaceId(), nullptr, false));
    // The request is given the opened asset, since the timeline that moves belongs to that one and
    // not to the fixture's.
    request([&] { parts.bracket->fragment()->moveTimelineEnd(0); }, opened.get());
    EXPECT_FALSE(modelOf(parts.body));
    request([&] { parts.bracket->fragment()->moveTimelineEnd(2); }, opened.get());
    EXPECT_EQ(modelOf(parts.body), model) << "the opened feature rolls the same model back in";
}

} // namespace
} // namespace Test
