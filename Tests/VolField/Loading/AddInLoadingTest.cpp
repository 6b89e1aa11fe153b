#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Base/Text.h"

#include <gtest/gtest.h>

namespace {

class AddInLoading : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const Zo::Status status = Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY);
        ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    }

    static Zo::IAddIn* addIn() { return Zo::AddInMgr::get()->addIn("VolField")->object(); }
};

TEST_F(AddInLoading, TheHostTurnsTheAddInsCodesIntoTheirMessages) {
    EXPECT_EQ(Za::BrevantErrorInterface::getErrorMessage("VF_MODEL_NO_SCENE_NODE"),
              L"The scene node for the Volumetric Model is not created. Toggling the visibility may solve this issue.");
    EXPECT_EQ(Za::BrevantErrorInterface::getErrorMessage("VF_VOL_MODEL_TO_MESH_NOT_VALID"),
              L"Volumetric Model to be meshed is not valid.");
    EXPECT_EQ(Za::BrevantErrorInterface::getErrorMessage("VF_NO_SUCH_CODE"), L"Volumetric modeling operation failed.");

    Zo::Status status;
    Za::BrevantErrorInterface::addError(status, "VF_FAILED_TO_CREATE_LATTICE");
    EXPECT_EQ(status.toString(), L"Failed to create the Lattice.");
}

TEST_F(AddInLoading, TheAddInObjectAnswersForItsClassAndBothInterfaces) {
    Zo::IAddIn* object = addIn();
    ASSERT_TRUE(object);
    const Zo::UniqueString* ownId = Zo::UniqueString::find("VolFieldAddIn");
    EXPECT_EQ(object->getInterfaceId(), ownId);
    EXPECT_EQ(object->queryInterface(nullptr), nullptr);
    EXPECT_NE(object->queryInterface(ownId), nullptr);
    EXPECT_TRUE(object->isSameOrDerivedFrom(Zo::IApplicationServerAddIn::interfaceId()));
    EXPECT_NE(object->queryInterface(Zo::interfaceIdOf<Zo::IAddInInitializeAsset>()), nullptr);

    Zo::InterfaceIds direct;
    object->getInterfaces(&direct, false);
    EXPECT_EQ(direct, (Zo::InterfaceIds{Zo::IApplicationServerAddIn::interfaceId(),
                                        Zo::interfaceIdOf<Zo::IAddInInitializeAsset>()}));

    // Modules that know the class only by name reach it through its registration.
    const auto queryByName = Zo::InterfaceRegister::find("VolFieldAddIn");
    ASSERT_TRUE(queryByName);
    EXPECT_NE(queryByName(object, ownId, nullptr, false), nullptr);
    Zo::InterfaceIds all;
    EXPECT_EQ(queryByName(object, nullptr, &all, true), nullptr);
    EXPECT_EQ(std::ranges::count(all, ownId), 0);
    EXPECT_EQ(std::ranges::count(all, Zo::IAddIn::interfaceId()), 1);
}

TEST_F(AddInLoading, LoadingTwiceKeepsTheFirstAddIn) {
    Zo::IAddIn* first = addIn();
    EXPECT_TRUE(Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY).isOk());
    EXPECT_EQ(addIn(), first);
    EXPECT_TRUE(Zo::AddInMgr::get()->load("Missing", "libNoSuchAddIn.so").isError());
}

} // namespace
