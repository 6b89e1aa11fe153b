// The lattice worker run directly, as a request runs it outside the timeline: what it refuses, how it reports it, and
// what a preview leaves.
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Geometry/Geometry3D.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/Assembly.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

#include <gtest/gtest.h>

#include <memory>

namespace Test {
namespace {

using namespace ZaVF;

// Each test builds a worker through the helpers, runs it with execute or executeWithRangeCheck,
// and then looks at three things: the entries of the status, the model that the worker names, and
// the model found from the body.
class LatticeWorker : public Assembly {
protected:
    /// A worker for a gyroid on the body at the path.
    static std::unique_ptr<VolFieldCreateLatticeWorker> worker(const Zo::ObjectPath& body, double density = 0.4) {
        std::unique_ptr<VolFieldCreateLatticeWorker> made(VolFieldCreateLatticeWorker::make());
        // The getter gives access to the worker's own description, so assigning to it sets the
        // input of the next run. A run also writes back into it, which is why tests read the
        // description again afterwards.
        made->getBaseModelDesc() =
            BaseModelDesc(GeomRefDesc(body, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), density,
                          {5, 5, 5}, {}, {}, BaseModelDesc::CellDimensions);
        return made;
    }

    // Entries keep their order, so a comparison checks the sequence as well: message first, then
    // the tag, then the text that belongs to the code.
    static std::vector<std::wstring> texts(const Zo::Status& status) {
        std::vector<std::wstring> out;
        for (const auto& entry : status.entries())
            out.push_back(entry.text);
        return out;
    }
    static std::wstring message(const char* code) { return Za::BrevantErrorInterface::getErrorMessage(code); }

    /// A new block in the bracket, so that each lattice has a body of its own.
    Zo::ObjectPath newBlock() {
        Zo::BREP::Body::make(*view().bracket->bodies(), Zo::JVNInterface::createBlock(0, 10));
        View parts = view();
        // The block just made is the last in the list. Only the copy of the view is changed, so
        // view().bodyPath() still leads to the fixture's first body.
        parts.body = parts.bracket->bodies()->allBodies().back();
        return parts.bodyPath();
    }
    /// A construction curve of the bracket along x through the block.
    GeomRefDesc curveAlongX() {
        Zo::CommonData::CommonBaseGroupEntity& construction = *view().bracket->constructionGeometry();
        Zo::ObjectPath path = view().bodyPath();
        // Cutting the path back to the bracket keeps the occurrence above it. The construction
        // group and the curve are then pushed in order of ownership.
        path.pop_to(view().bracket);
        path.push(&construction);
        path.push(Zo::Geometry::Curve3D::make(construction, {{0, 5, 5}, {10, 5, 5}}));
        return GeomRefDesc(path, "", "");
    }
    static DensityAlongCurveDesc gradient(const GeomRefDesc& curve) {
        // The positions run from 0 at one end of the curve to 1 at the other, with density 0.2 at
        // the first and 0.6 at the second.
        return DensityAlongCurveDesc({curve}, {{.position = 0.0, .value = 0.2}, {.position = 1.0, .value = 0.6}});
    }
    // The default peak of 0.9 is valid. A test passes 1.5 to get an offset that a direct run
    // leaves out.
    static DensityOffsetDesc offset(const GeomRefDesc& geometry, double peak = 0.9) {
        return DensityOffsetDesc(1, 1, DensityOffsetDesc::Cosine, peak, DensityOffsetDesc::Maximum, false, true,
                                 {geometry});
    }
    // Counts in the model's live graph, not in its stored state, by exact type name. It therefore
    // also works after a run that failed before storing.
    static std::size_t nodesOfKind(const VolFieldModel& model, const std::string& kind) {
        const auto nodes = model.getOruVolume()->get_graph()->get_nodes();
        return std::size_t(
            std::ranges::count_if(nodes, [&](const orusdk::Node* node) { return node->get_type_info().name == kind; }));
    }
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
    // Equality with the state taken from the live graph now shows that the run stored its finished
    // graph.
    EXPECT_EQ(model->persistedState(), model->getORUContextPersistedState());
    EXPECT_FALSE(run->getBaseModelDesc().getBoundaryBodyDesc().getUuid().empty()) << "the registration comes back";
}

TEST_F(LatticeWorker, ReportsEachRefusalAsMessageTagAndCode) {
    Zo::Status seed;
    // The refusals below need a body that already has a lattice. This is also the one model that
    // the count at the end of the test expects.
    worker(view().bodyPath())->execute(false, seed); // a lattice on the body
    ASSERT_TRUE(seed.isOk()) << Zo::toUtf8(seed.toString());

    struct Case {
        const char* name;
        Zo::ObjectPath body;
        bool preview;
        std::vector<std::wstring> entries;
    };
    // A missing body gives the tag alone, with neither message nor code. For an occupied body,
    // preview changes only the wording of the message; the tag and the code stay the same.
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
    // One value below the range and one above it.
    for (const double density : {-0.2, 1.5}) {
        Zo::Status status;
        worker(view().bodyPath(), density)->executeWithRangeCheck(false, status);
        // A single entry, unlike the three of a refusal by execute, because the range check ends
        // the run before execute can add its own.
        ASSERT_EQ(status.entries().size(), 1u);
        EXPECT_EQ(status.entries()[0].code, ErrorCode::GeneralRangeCheckError);
        EXPECT_FALSE(VolFieldModel::getVolFieldModelForBody(view().body)) << "execute never ran";
    }
    Zo::Status direct;
    // This has to come after the loop, which expects the body to have no model. The density of 1.5
    // that was refused above now gets through to a model.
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
    // The model type is already Lattice although nothing is stored, so the type cannot have come
    // from the stored state.
    EXPECT_TRUE(model->persistedState().empty());
}

TEST_F(LatticeWorker, RebuildingItsModelStartsTheGraphAgain) {
    const auto first = worker(view().bodyPath(), 0.3);
    Zo::Status status;
    first->execute(false, status);
    ASSERT_TRUE(status.isOk());
    const Zo::StrongRef<VolFieldModel> model = first->getCreatedVFModel();
    // A body that has a lattice is refused, so the model is taken off it before the second run.
    // The strong reference keeps the model alive in between.
    ASSERT_TRUE(model->removeFromParent());

    const auto again = worker(view().bodyPath(), 0.7);
    // Handing over the model makes the run fill this object again instead of making a new one,
    // which the comparison with the body's model confirms.
    again->setCreatedVFModel(model);
    again->execute(false, status);
    ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    EXPECT_EQ(VolFieldModel::getVolFieldModelForBody(view().body), model);
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Lattice);
    // Both densities are searched for as text: 0.7 must be there and 0.3 must be gone. Had the
    // second graph been added to the first, both would be found.
    EXPECT_NE(model->persistedState().find("\"value\":0.7"), std::string::npos);
    EXPECT_EQ(model->persistedState().find("\"value\":0.3"), std::string::npos) << "nothing of the first graph stays";
}

TEST_F(LatticeWorker, BuildsTheDensityAlongACurveAndEachDataValidOffsetIntoTheLattice) {
    const Zo::ObjectPath body = newBlock();
    const auto run = worker(body);
    run->getDensityAlongCurveDesc() = gradient(curveAlongX());
    // The two offsets differ only in their peak, 0.9 and 1.5. The second is dropped without an
    // entry in the status, so the run succeeds and one FalloffMapping node remains.
    run->getDensityOffsetDescs() = {offset(GeomRefDesc(view().bodyPath(), "", "")),
                                    offset(GeomRefDesc(view().bodyPath(), "", ""), 1.5)};
    Zo::Status status;
    run->execute(false, status);
    ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    const Zo::StrongRef<VolFieldModel> model = run->getCreatedVFModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(nodesOfKind(*model, "ReferencedCurveLength"), 1u);
    EXPECT_EQ(nodesOfKind(*model, "ConstantScalar"), 0u) << "the profile took the constant's place";
    EXPECT_EQ(nodesOfKind(*model, "FalloffMapping"), 1u) << "the offset whose peak is out of range is left out";
    EXPECT_NE(model->persistedState().find("ReferencedCurveLength"), std::string::npos) << "and stored";
    EXPECT_FALSE(run->getDensityAlongCurveDesc().getGeomRefs().front().getUuid().empty())
        << "the registration comes back";
}

TEST_F(LatticeWorker, ReportsAFailedGradientOrOffsetAsMessageTagAndCode) {
    // An empty path with a freshly generated id matches no registered geometry, so looking it up
    // must fail.
    const GeomRefDesc unknown({}, orusdk::OruUuid::generate().to_string(), "");
    struct Case {
        const char* name;
        DensityAlongCurveDesc gradient;
        std::vector<DensityOffsetDesc> offsets;
        std::vector<std::wstring> entries;
    };
    // In the second case the good offset stands after the bad one. If the worker went on after a
    // failure, its FalloffMapping node would be in the graph.
    const Case cases[] = {
        {"a curve that cannot be found",
         gradient(unknown),
         {},
         {L"Failed graph mutator addDensityAlongCurve.", L"[Create Compute]",
          message(ErrorCode::FailedToAddGradientDensity)}},
        {"an offset whose geometry cannot be found, before one that could be built",
         {},
         {offset(unknown), offset(GeomRefDesc(view().bodyPath(), "", ""))},
         {L"Failed graph mutator addDensityOffset.", L"[Create Compute]", message(ErrorCode::FailedAddingOffsets)}},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.name);
        // A failed run leaves its model behind, as the check below shows, so a shared body would
        // make the second case end in a refusal instead.
        const auto run = worker(newBlock());
        run->getDensityAlongCurveDesc() = failing.gradient;
        run->getDensityOffsetDescs() = failing.offsets;
        Zo::Status status;
        run->execute(false, status);
        EXPECT_EQ(texts(status), failing.entries);
        ASSERT_TRUE(run->getCreatedVFModel());
        EXPECT_EQ(nodesOfKind(*run->getCreatedVFModel(), "FalloffMapping"), 0u) << "the later offset is not added";
    }
}

} // namespace
} // namespace Test
