// The lattice worker run directly, as a request runs it outside the timeline: what it refuses, how it reports it, and
// what a preview leaves.
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Tests/Platform/Host/Component/Assembly.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

#include <gtest/gtest.h>

#include <memory>

namespace Test {
namespace {

using namespace ZaVF;

class LatticeWorker : public Assembly {
protected:
    /// A worker for a gyroid on the body at the path.
    static std::unique_ptr<VolFieldCreateLatticeWorker> worker(const Zo::ObjectPath& body, double density = 0.4) {
        std::unique_ptr<VolFieldCreateLatticeWorker> made(VolFieldCreateLatticeWorker::make());
        made->getBaseModelDesc() =
            BaseModelDesc(GeomRefDesc(body, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), density,
                          {5, 5, 5}, {}, {}, BaseModelDesc::CellDimensions);
        return made;
    }

    static std::vector<std::wstring> texts(const Zo::Status& status) {
        std::vector<std::wstring> out;
        for (const auto& entry : status.entries())
            out.push_back(entry.text);
        return out;
    }
    static std::wstring message(const char* code) { return Za::BrevantErrorInterface::getErrorMessage(code); }
};

TEST_F(LatticeWorker, BuildsALatticeModelOnTheBodyAndStoresItsState) {
    const auto run = worker(view().bodyPath());
    Zo::Status status;
    run->executeWithRangeCheck(false, status);
    EXPECT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    const Zo::StrongRef<VolFieldModel> model = run->getCreatedVFModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(VolFieldModel::getVolFieldModelForBody(view().body), model);
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Lattice);
    EXPECT_EQ(model->persistedState(), model->getORUContextPersistedState());
    EXPECT_FALSE(run->getBaseModelDesc().getBoundaryBodyDesc().getUuid().empty()) << "the registration comes back";
}

TEST_F(LatticeWorker, ReportsEachRefusalAsMessageTagAndCode) {
    Zo::Status seed;
    worker(view().bodyPath())->execute(false, seed); // a lattice on the body
    ASSERT_TRUE(seed.isOk()) << Zo::toUtf8(seed.toString());

    struct Case {
        const char* name;
        Zo::ObjectPath body;
        bool preview;
        std::vector<std::wstring> entries;
    };
    const Case cases[] = {
        {"no body", {}, false, {L"[Create Compute]"}},
        {"a body that has a lattice",
         view().bodyPath(),
         false,
         {L"Failed to create, boundary body already has a Volumetric Lattice Model.", L"[Create Compute]",
          message(ErrorCode::BoundaryBodyAlreadyHasModel)}},
        {"the same in preview",
         view().bodyPath(),
         true,
         {L"Failed to create: this body has an existing Volumetric Lattice Model.", L"[Create Compute]",
          message(ErrorCode::BoundaryBodyAlreadyHasModel)}},
    };
    for (const Case& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        Zo::Status status;
        worker(refusal.body)->execute(refusal.preview, status);
        EXPECT_EQ(texts(status), refusal.entries);
        EXPECT_TRUE(status.isError());
    }
    EXPECT_EQ(VolFieldModelsRoot::get(view().bracket)->getVolFieldModelCount(), 1u) << "no model was added";
}

TEST_F(LatticeWorker, AValueOutOfRangeGivesTheRangeCodeAloneAndRunsNothing) {
    for (const double density : {-0.2, 1.5}) {
        Zo::Status status;
        worker(view().bodyPath(), density)->executeWithRangeCheck(false, status);
        ASSERT_EQ(status.entries().size(), 1u);
        EXPECT_EQ(status.entries()[0].code, ErrorCode::GeneralRangeCheckError);
        EXPECT_FALSE(VolFieldModel::getVolFieldModelForBody(view().body)) << "execute never ran";
    }
    Zo::Status direct;
    worker(view().bodyPath(), 1.5)->execute(true, direct);
    EXPECT_TRUE(VolFieldModel::getVolFieldModelForBody(view().body)) << "a direct run has no range check";
}

TEST_F(LatticeWorker, APreviewBuildsTheLiveGraphAndLeavesTheStoredStateAsItWas) {
    const auto run = worker(view().bodyPath());
    Zo::Status status;
    run->execute(true, status);
    ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    const Zo::StrongRef<VolFieldModel> model = run->getCreatedVFModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Lattice);
    EXPECT_TRUE(model->persistedState().empty());
}

TEST_F(LatticeWorker, RebuildingItsModelStartsTheGraphAgain) {
    const auto first = worker(view().bodyPath(), 0.3);
    Zo::Status status;
    first->execute(false, status);
    ASSERT_TRUE(status.isOk());
    const Zo::StrongRef<VolFieldModel> model = first->getCreatedVFModel();
    ASSERT_TRUE(model->removeFromParent());

    const auto again = worker(view().bodyPath(), 0.7);
    again->setCreatedVFModel(model);
    again->execute(false, status);
    ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    EXPECT_EQ(VolFieldModel::getVolFieldModelForBody(view().body), model);
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Lattice);
    EXPECT_NE(model->persistedState().find("\"value\":0.7"), std::string::npos);
    EXPECT_EQ(model->persistedState().find("\"value\":0.3"), std::string::npos) << "nothing of the first graph stays";
}

} // namespace
} // namespace Test
