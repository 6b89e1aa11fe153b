/*
 * Covers three pieces of error reporting: interned strings compared by address, a status that
 * collects warnings and errors, and the registry that turns error codes into messages by their
 * prefix. The last builds on the status, since addError there puts an entry into it.
 */
#include "Platform/Host/Base/Status.h"

#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Base/UniqueString.h"

#include <gtest/gtest.h>

namespace {

TEST(UniqueString, EqualTextsAreOneObject) {
    const Zo::UniqueString* a = Zo::UniqueString::find("ZaVF::VolFieldModel");
    // The text is put together at run time, so the equal address must come from the lookup.
    EXPECT_EQ(a, Zo::UniqueString::find(std::string("ZaVF::") + "VolFieldModel"));
    EXPECT_NE(a, Zo::UniqueString::find("ZaVF::VolFieldModelsRoot"));
    EXPECT_EQ(a->str(), "ZaVF::VolFieldModel");
}

TEST(Status, WarningsLeaveItOkAndErrorsDoNot) {
    Zo::Status status;
    EXPECT_TRUE(status.isOk());
    status.addWarning(L"Element size was clamped.");
    EXPECT_TRUE(status.isOk());
    EXPECT_TRUE(status.isWarning());
    status.addError(L"Failed to create lattice.");
    EXPECT_TRUE(status.isError());
    // Entries are joined by line breaks in the order they were added.
    EXPECT_EQ(status.toString(), L"Element size was clamped.\nFailed to create lattice.");
}

std::wstring testCodeToMessage(const std::string& code) {
    return code == "TST_KNOWN" ? L"A known code." : L"";
}

TEST(BrevantErrorInterface, TurnsCodesOfARegisteredPrefixIntoMessages) {
    EXPECT_TRUE(Za::BrevantErrorInterface::registerCodeToMessageFunction("TST_", testCodeToMessage));
    // A prefix can be taken only once.
    EXPECT_FALSE(Za::BrevantErrorInterface::registerCodeToMessageFunction("TST_", testCodeToMessage));
    EXPECT_EQ(Za::BrevantErrorInterface::getErrorMessage("TST_KNOWN"), L"A known code.");
    // Without a registered prefix, the code itself serves as the message.
    EXPECT_EQ(Za::BrevantErrorInterface::getErrorMessage("OTHER_CODE"), L"OTHER_CODE");

    Zo::Status status;
    Za::BrevantErrorInterface::addError(status, "TST_KNOWN");
    ASSERT_EQ(status.entries().size(), 1u);
    EXPECT_TRUE(status.isError());
    EXPECT_EQ(status.entries()[0].code, "TST_KNOWN");
}

} // namespace
