// What the host selects when the user picks a model or a models root, and how it names them.
#include "Platform/Host/Base/StringTable.h"
#include "Tests/VolField/Selection/ModelKinds.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Selection/VolFieldLogicalSelections.h"

#include <gtest/gtest.h>

namespace {

using namespace ZaVF;
using Test::VolFieldModelType;

// The fixture gives the solid body a lattice model before the test body runs, because the model's
// object path and its parent root are the starting points of the picks below.
class LogicalSelections : public Test::Assembly {
protected:
    LogicalSelections() : m_model(::Test::giveModel(asset(), view().bodyPath(), VolFieldModelType::Lattice)) {}

    Zo::StrongRef<VolFieldModel> m_model;
};

TEST_F(LogicalSelections, AModelIsSelectedAsAModelAndNamedAsItIsNow) {
    const Zo::StrongRef<Zo::LogicalSelection> selection = Zo::makeSelection(m_model->getModelObjectPath());
    // makeSelection chooses the selection class by what the path ends in, so the cast is what
    // shows that the right class was made.
    const auto* picked = dynamic_cast<const VolFieldModelSelection*>(selection.get());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->getModel().get(), m_model.get());
    EXPECT_EQ(picked->logicalPath(), m_model->getModelObjectPath());
    EXPECT_EQ(selection->userName(), L"Volumetric Model 1");
    // The selection was made before the rename and still reports the new name, so the user name
    // has to be read from the model at the call and not stored when the selection is made.
    m_model->rename(L"Wing rib");
    EXPECT_EQ(selection->userName(), L"Wing rib");
    EXPECT_EQ(selection->typeName(), L"Volumetric Model");
    EXPECT_EQ(selection->userNamePlural(), L"Volumetric Models");
}

TEST_F(LogicalSelections, TheModelsRootIsNamedAsTheRoot) {
    const Zo::StrongRef<VolFieldModelsRoot> root = m_model->getParentModelsRoot();
    Zo::ObjectPath path = m_model->getModelObjectPath();
    // Shortening the model's own path keeps the way down to the root intact, so that the same
    // makeSelection now ends in the root.
    path.pop_to(root.get());
    const Zo::StrongRef<Zo::LogicalSelection> selection = Zo::makeSelection(path);
    const auto* picked = dynamic_cast<const VolFieldModelsRootSelection*>(selection.get());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->getModelsRoot().get(), root.get());
    EXPECT_EQ(selection->userName(), L"Volumetric Models Root");
    EXPECT_EQ(selection->typeName(), L"Volumetric Models Root");
}

TEST_F(LogicalSelections, NamesFollowTheStringTable) {
    // The string table is reached through static calls and outlives this test, so the English text
    // is put back at the end. The check in between is an EXPECT, which lets a failure still reach
    // that line.
    Zo::StringTable::setLocalizedString(stringTableName(), "VolFieldModelSelectionId", L"Volumenmodell");
    const Zo::StrongRef<Zo::LogicalSelection> selection = Zo::makeSelection(m_model->getModelObjectPath());
    EXPECT_EQ(selection->typeName(), L"Volumenmodell");
    Zo::StringTable::setLocalizedString(stringTableName(), "VolFieldModelSelectionId", L"Volumetric Model");
}

TEST_F(LogicalSelections, ABodyIsSelectedAsABody) {
    const Zo::StrongRef<Zo::LogicalSelection> selection = Zo::makeSelection(view().bodyPath());
    const auto* body = dynamic_cast<const Zo::BREP::BodySelection*>(selection.get());
    ASSERT_TRUE(body);
    EXPECT_EQ(body->body(), view().body);
    EXPECT_TRUE(body->isBodyType(Zo::BREP::eSolidBody | Zo::BREP::eAnyBody));
    EXPECT_FALSE(body->isBodyType(Zo::BREP::eSheetBody));
    EXPECT_EQ(Zo::makeSelection({}), nullptr);
}

TEST_F(LogicalSelections, ASelectionOfAnotherLeafIsNoVolumetricFeature) {
    // make takes a path whose leaf is a body. The mismatch shows later: the feature is null, the
    // bounds are refused and the box keeps its upper corner of 4, 5, 6, while the type names still
    // answer.
    const auto selection = VolFieldDcFeatureSelection::make(view().bodyPath());
    EXPECT_EQ(selection->getVolFieldFeature(), nullptr);
    Zo::BBox box;
    box.set({1, 2, 3}, {4, 5, 6});
    EXPECT_FALSE(selection->calculateBounds(box));
    EXPECT_EQ(box.max(), (RkGePoint3d{4, 5, 6}));
    EXPECT_EQ(selection->typeName(), L"Volumetric Feature");
    EXPECT_EQ(selection->userNamePlural(), L"Volumetric Features");
}

} // namespace
