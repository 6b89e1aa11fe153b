// The filters pass bodies and models by what the picked object's model holds.
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Session/SelectionSet.h"
#include "Tests/VolField/Selection/ModelKinds.h"
#include "VolField/Selection/VolFieldLogicalSelections.h"
#include "VolField/Selection/VolFieldSelectionFilters.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace ZaVF;
using Test::VolFieldModelType;

class SelectionFilters : public Test::Assembly {
protected:
    // A filter passes a pick by handing back the very same selection. The last operand rejects a
    // null selection, which would otherwise equal a null answer and count as passed.
    static bool passes(Zo::SelectionFilter* filter, const Zo::ObjectPath& path) {
        const Zo::StrongRef<Zo::Selection> selection = Zo::makeSelection(path);
        return filter->filter(selection).get() == selection.get() && selection;
    }
};

/// The five getters of a body filter, in the order of their bits: 1, 2, 3, 4, 8.
template <class Filter>
std::array<Zo::SelectionFilter*, 5> bodyFilters() {
    // The position in this array is the index into Row::bodies, so the two orders have to change
    // together. Both body filter classes are put through this template and therefore need the same
    // five getter names.
    return {Filter::getForBodiesWithVolField(), Filter::getForBodiesWithoutVolField(),
            Filter::getForBodiesWithOrWithoutVolField(), Filter::getForBodiesWithVolFieldLattice(),
            Filter::getForBodiesWithVolFieldTexture()};
}

// One kind of model and the answers expected of the filters. The same row serves the solid body
// and the mesh body, so the two filter classes are held to the same rules.
struct Row {
    VolFieldModelType kind;
    /// With, without, with or without, lattice, texture.
    std::array<bool, 5> bodies;
    /// Models, lattice models.
    std::array<bool, 2> models;
};

// A model that holds both passes the body filters only as a model; the lattice filter of models takes it.
constexpr Row table[] = {
    {VolFieldModelType::None, {false, true, true, false, false}, {false, false}},
    {VolFieldModelType::Lattice, {true, false, true, true, false}, {true, true}},
    {VolFieldModelType::Texture, {true, false, true, false, true}, {true, false}},
    {VolFieldModelType::LatticeAndTexture, {true, false, true, false, false}, {true, true}},
};

class FiltersByModel : public SelectionFilters, public testing::WithParamInterface<Row> {};

TEST_P(FiltersByModel, PassBodiesAndModelsByWhatTheModelHolds) {
    const Row& row = GetParam();
    // Both bodies are handled in one test on one asset. When the mesh body's turn comes, the solid
    // body already has its model, so an answer taken from the wrong body's model would show in the
    // row for None or in the path checks.
    for (const Zo::ObjectPath& body : {view().bodyPath(), view().meshBodyPath()}) {
        const bool solid = body == view().bodyPath();
        SCOPED_TRACE(solid ? "solid body" : "mesh body");
        const Zo::StrongRef<VolFieldModel> model = ::Test::giveModel(asset(), body, row.kind);
        const auto filters =
            solid ? bodyFilters<VolFieldBodySelectionFilter>() : bodyFilters<VolFieldMeshBodySelectionFilter>();
        // For the Lattice row the indices 0, 2 and 3 expect true: with a model, with or without
        // one, and with a lattice. Indices 1 and 4 expect false.
        for (std::size_t bit = 0; bit < filters.size(); ++bit)
            EXPECT_EQ(passes(filters[bit], body), row.bodies[bit]) << "body filter " << bit;

        // Without a model the pick is the body's, which no model filter takes.
        const Zo::ObjectPath picked = model ? model->getModelObjectPath() : body;
        EXPECT_EQ(passes(VolFieldModelSelectionFilter::get(), picked), row.models[0]);
        EXPECT_EQ(passes(VolFieldModelSelectionFilter::getForVolFieldLattices(), picked), row.models[1]);
    }
}

std::string nameOf(const testing::TestParamInfo<Row>& info) {
    // The names are looked up by the numeric value of the kind, so they have to stand in the order
    // of the enumerators. A kind with a value above 3 would read past the end of the array.
    constexpr const char* names[] = {"NoModel", "Lattice", "Texture", "LatticeAndTexture"};
    return names[int(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(ModelTypes, FiltersByModel, testing::ValuesIn(table), nameOf);

TEST_F(SelectionFilters, EachKindRejectsTheOthersSelections) {
    ::Test::giveModel(asset(), view().bodyPath(), VolFieldModelType::Lattice);
    ::Test::giveModel(asset(), view().meshBodyPath(), VolFieldModelType::Lattice);
    // Both bodies hold a lattice here, so a rejection can come only from the kind of body and not
    // from a missing model.
    EXPECT_FALSE(passes(VolFieldBodySelectionFilter::getForBodiesWithVolField(), view().meshBodyPath()));
    EXPECT_FALSE(passes(VolFieldMeshBodySelectionFilter::getForBodiesWithVolField(), view().bodyPath()));
    // The occurrence of the bracket is neither a body nor a model.
    const Zo::ObjectPath occurrence{view().rootOccurrence, view().root, view().root->componentBaseInstances(),
                                    view().occurrence};
    // The broadest getter of each body filter is used, the one that takes bodies with and without
    // a model, so that the kind of the picked object alone decides.
    for (Zo::SelectionFilter* filter :
         {VolFieldBodySelectionFilter::getForBodiesWithOrWithoutVolField(),
          VolFieldMeshBodySelectionFilter::getForBodiesWithOrWithoutVolField(), VolFieldModelSelectionFilter::get()})
        EXPECT_FALSE(passes(filter, occurrence));
}

TEST_F(SelectionFilters, AMeshBodyWithoutAModelPassesOnlyWhereItCouldBoundOne) {
    // The cube without its last face: open, so no model could fill it.
    auto facets = ::Test::cubeFacets(4);
    // Six indices are the two triangles of the last face, and two entries are their face groups,
    // one for each triangle. Both arrays are cut together so that they keep describing the same
    // triangles.
    facets.triangles.resize(facets.triangles.size() - 6);
    facets.faceGroups.resize(facets.faceGroups.size() - 2);
    auto* open = ZaMesh::MREP::MeshBody::make(*view().bracket->meshBodies(), std::move(facets), L"Open cube");
    // Only the mesh body is exchanged in this copy of the view, so meshBodyPath builds the path to
    // the open cube from otherwise equal parts.
    View parts = view();
    parts.meshBody = open;
    for (Zo::SelectionFilter* filter : {VolFieldMeshBodySelectionFilter::getForBodiesWithoutVolField(),
                                        VolFieldMeshBodySelectionFilter::getForBodiesWithOrWithoutVolField()}) {
        // The closed mesh body has no model either, which leaves the opening as the difference
        // between the two answers.
        EXPECT_TRUE(passes(filter, view().meshBodyPath()));
        EXPECT_FALSE(passes(filter, parts.meshBodyPath()));
    }
}

TEST_F(SelectionFilters, AModelThatIsGoneIsRejected) {
    Zo::StrongRef<VolFieldModel> model = ::Test::giveModel(asset(), view().bodyPath(), VolFieldModelType::Lattice);
    const Zo::StrongRef<Zo::Selection> selection = Zo::makeSelection(model->getModelObjectPath());
    // The filter has to accept the selection first, otherwise the rejections at the end would
    // prove nothing.
    ASSERT_TRUE(VolFieldModelSelectionFilter::get()->filter(selection));

    ASSERT_TRUE(model->removeFromParent());
    // The removal can be undone, so the history may keep the model alive. It is cleared and the
    // test's own reference dropped before the selection is asked again; the selection's getModel
    // then gives null, which shows that it does not keep the model alive itself.
    asset().history().clear();
    model.reset();
    const auto* picked = dynamic_cast<const VolFieldModelSelection*>(selection.get());
    ASSERT_TRUE(picked);
    ASSERT_FALSE(picked->getModel());
    EXPECT_FALSE(VolFieldModelSelectionFilter::get()->filter(selection));
    EXPECT_FALSE(VolFieldModelSelectionFilter::getForVolFieldLattices()->filter(selection));
    EXPECT_EQ(selection->userName(), L"");
}

TEST_F(SelectionFilters, AreOneObjectEachWithTheirCategories) {
    // These compare pointers: repeated calls have to give the same object, and the solid and mesh
    // filters have to be different ones. The finder test below relies on the same identity for the
    // model filter.
    EXPECT_EQ(VolFieldBodySelectionFilter::getForBodiesWithVolField(),
              VolFieldBodySelectionFilter::getForBodiesWithVolField());
    EXPECT_NE(VolFieldBodySelectionFilter::getForBodiesWithVolField(),
              VolFieldMeshBodySelectionFilter::getForBodiesWithVolField());
    EXPECT_EQ(VolFieldModelSelectionFilter::get(), VolFieldModelSelectionFilter::get());
    EXPECT_EQ(VolFieldBodySelectionFilter::getForBodiesWithVolFieldLattice()->selectionCategory()->name(),
              L"Volumetric Model Bodies");
    EXPECT_EQ(VolFieldMeshBodySelectionFilter::getForBodiesWithVolFieldTexture()->selectionCategory()->name(),
              L"Volumetric Model Mesh Bodies");
    EXPECT_EQ(VolFieldModelSelectionFilter::get()->selectionCategory(), nullptr);
}

TEST_F(SelectionFilters, TheHostFindsTheModelFilterForModelSelections) {
    const Zo::UniqueString* modelType = Zo::UniqueString::find("VolFieldModel");
    EXPECT_EQ(Zo::SelectionFilterFinder::find(modelType), VolFieldModelSelectionFilter::get());
    EXPECT_EQ(Zo::SelectionFilterFinder::find(Zo::UniqueString::find("VolFieldModels")), nullptr);
    // The comparison is with the whole list, so registering a filter for a further selection type
    // in this program makes it fail until the type is added here.
    EXPECT_EQ(Zo::SelectionFilterFinder::allSelectionTypes(), std::vector<const Zo::UniqueString*>{modelType});
}

} // namespace
