/// The persistence pattern as the add-in's classes use it.
#pragma once

#include "Platform/Host/DataModel/Persisted.h"
#include "VolField/AddIn/VolFieldIdentifiers.h"

namespace ZaVF {

using Zo::addMember;

/// `Zo::Persisted` for a class of the add-in: its meta type belongs to the add-in "VolField".
///
/// ```cpp
/// class VolFieldModelsRoot final : public Persisted<VolFieldModelsRoot, Zo::CommonData::CommonBaseGroupEntity> {
/// public:
///     static constexpr TypeInfo kType{.name = "ZaVF::VolFieldModelsRoot", .guid = "…", .version = 0};
///     using Persisted::Persisted;
///     void initializeMemberSet(unsigned version, Zo::MemberSet* set) { addMember(set, "isVisible", m_isVisible); }
/// private:
///     bool m_isVisible = true;
/// };
/// ```
template <class Self, class Base, class... Interfaces>
class Persisted : public Zo::Persisted<Self, Base, Interfaces...> {
public:
    using Zo::Persisted<Self, Base, Interfaces...>::Persisted;

    static std::string addInIdentifier() { return VolFieldAddInIdentifier(); }
};

} // namespace ZaVF
