/*
 * Declares a small persisted class with two layouts and checks what becomes of its kType and its
 * initializeMemberSet: a meta type with identity, base class and kind, and one member set for each
 * version up to the class's own.
 */
#include "VolField/AddIn/VolFieldPersisted.h"

#include "Platform/Host/DataModel/Managed/ManagedEntity.h"

#include <gtest/gtest.h>

namespace {

class Probe final : public ZaVF::Persisted<Probe, Zo::Managed::ManagedEntity> {
public:
    // The guid is in lower case here, while the meta type's identifier prints it in upper case.
    static constexpr TypeInfo kType{.name = "Probe", .guid = "9b3e2d1c-0a4f-4e5d-8c7b-6a5f4e3d2c1b", .version = 1};
    using Persisted::Persisted;

    static Zo::StrongRef<Probe> make() { return new Probe(); }
    // Version 0 has isVisible alone; version 1 adds resolution after it, and the test relies on
    // that order.
    void initializeMemberSet(unsigned version, Zo::MemberSet* set) {
        addMember(set, "isVisible", m_isVisible);
        if (version >= 1)
            addMember(set, "resolution", m_resolution);
    }

private:
    /// Belongs to no design: enough to build member sets.
    Probe() : Persisted(static_cast<Zo::Entity*>(nullptr)) {}
    bool m_isVisible = true;
    int m_resolution = 64;
};

TEST(VolFieldPersisted, AClassOfTheAddInHasAMetaTypeOfTheAddIn) {
    Zo::EntityMetaType* type = Probe::s_metaType();
    EXPECT_EQ(type->addInIdentifier(), "VolField");
    EXPECT_EQ(type->name(), "ProbeMetaType");
    EXPECT_EQ(type->identifier()->str(), "9B3E2D1C-0A4F-4E5D-8C7B-6A5F4E3D2C1B");
    EXPECT_EQ(type->version(), 1u);
    EXPECT_EQ(type->kind(), Zo::EntityMetaType::EType::Concrete);
    EXPECT_EQ(type->baseMetaType(), Zo::Managed::ManagedEntity::s_metaType());
    EXPECT_EQ(Zo::Managed::ManagedEntity::s_metaType()->kind(), Zo::EntityMetaType::EType::Abstract);
    EXPECT_FALSE(Zo::Managed::ManagedEntity::s_metaType()->create(nullptr, 1));
}

TEST(VolFieldPersisted, EachVersionHasTheMembersOfItsLayoutBuiltOnce) {
    const auto probe = Probe::make();
    Zo::MemberSet* current = probe->memberSet();
    // The second probe is a temporary of its own, yet yields the same pointer: the set belongs to
    // the class, not to the instance.
    EXPECT_EQ(current, Probe::make()->memberSet());
    EXPECT_EQ(current->name(), "Probe");
    ASSERT_EQ(current->members().size(), 2u);
    EXPECT_EQ(current->members()[1].name, "resolution");
    const Zo::MemberSet* oldest = Probe::s_metaType()->memberSet(*probe, 0);
    ASSERT_EQ(oldest->members().size(), 1u);
    EXPECT_EQ(oldest->members()[0].name, "isVisible");
    EXPECT_EQ(Probe::s_metaType()->memberSet(*probe, 2), nullptr) << "no layout newer than the class";
}

} // namespace
