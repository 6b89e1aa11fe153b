/*
 * Checks how the classes of an entity hierarchy are described at run time. Two small classes are
 * set on Persisted, one directly on the root and one on a group, and an object of each is asked
 * for its chain of meta types, the member set at a level of that chain, and whether it can be seen
 * as another type. Neither class adds members, so whatever a member set holds must come from a
 * base.
 */
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/DataModel/Persisted.h"

#include <gtest/gtest.h>

namespace {

/// A class without members of its own, straight on the root.
class Bare final : public Zo::Persisted<Bare, Zo::Entity> {
public:
    static constexpr TypeInfo kType{.name = "Bare", .guid = "E1D2C3B4-A596-4877-8899-AABBCCDDEEFF"};
    using Persisted::Persisted;
    // The cast chooses the inherited constructor that takes a segment; a bare nullptr would not
    // tell which pointer type is meant.
    Bare() : Persisted(static_cast<Zo::Segment*>(nullptr)) {}
};

/// Adds no table of its own to a group.
class Folder final : public Zo::Persisted<Folder, Zo::Managed::ManagedGroupEntity> {
public:
    static constexpr TypeInfo kType{.name = "Folder", .guid = "0F1E2D3C-4B5A-4968-8776-655443322110"};
    using Persisted::Persisted;
    Folder() : Persisted(static_cast<Zo::Segment*>(nullptr)) {}
};

TEST(MetaType, EachLevelOfAHierarchyHasItsOwnMemberSet) {
    const Zo::StrongRef<Folder> folder = new Folder;
    const std::vector<Zo::EntityMetaType*> chain = Zo::metaTypeChain(*folder);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0], Zo::Entity::s_metaType());
    EXPECT_EQ(chain[2], Zo::Managed::ManagedGroupEntity::s_metaType());
    EXPECT_EQ(chain[3], Folder::s_metaType());
    // Asked through the group's own meta type, the same object shows the group's one member, while
    // its most derived set below is empty.
    EXPECT_EQ(chain[2]->memberSet(*folder)->members().size(), 1u);
    EXPECT_TRUE(folder->memberSet()->members().empty()) << "the base's table is not run again for the class";
    EXPECT_EQ(folder->memberSet()->name(), "Folder");
    EXPECT_EQ(folder->queryMTInterface(chain[2]), folder.get());
    EXPECT_EQ(Zo::StrongRef<Bare>(new Bare)->queryMTInterface(chain[2]), nullptr);

    const Zo::StrongRef<Bare> bare = new Bare;
    EXPECT_TRUE(bare->memberSet()->members().empty());
    // The string repeats the guid in Bare's kType, so the lookup goes by guid and not by name.
    EXPECT_EQ(Zo::MetaTypeMgr::get()->metaType(Zo::UniqueString::find("E1D2C3B4-A596-4877-8899-AABBCCDDEEFF")),
              Bare::s_metaType());
}

} // namespace
