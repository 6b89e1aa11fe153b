/// A feature that holds objects which it did not compute, such as the copies that a derive makes: they leave the
/// design as the feature rolls back, and the same objects come back as it rolls forward or computes.
#pragma once

#include "Platform/Host/Timeline/DcFeature.h"

#include <vector>

namespace Zo::Managed {
class ManagedEntity;
}

namespace Za::DesignCapture {

class DcDMActivationFeature : public Zo::Persisted<DcDMActivationFeature, DcFeature> {
public:
    static constexpr TypeInfo kType{.name = "Za::DesignCapture::DcDMActivationFeature",
                                    .guid = "71F31E2F-1547-4F69-8A0A-88DDFE63E1C9",
                                    .isAbstract = true};
    using Persisted::Persisted;

    /// Holds the entity from now on. An entity in a group moves in and out of that group with the feature's rolls;
    /// any other is only held.
    void addEntity(const Zo::StrongRef<Zo::Managed::ManagedEntity>& entity);
    /// Lets go of the entity, which stays where it is. False when the feature does not hold it.
    bool removeEntity(const Zo::StrongRef<Zo::Entity>& entity);
    /// What the feature holds, in the order it took them.
    std::vector<Zo::Entity*> entities() const;

    void compute(Zo::Status& status) override;
    void roll(Zo::Status& status, DcServer::DcRollContext& context) override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

protected:
    explicit DcDMActivationFeature(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

private:
    void place(bool inDesign);

    std::vector<Zo::StrongRef<Zo::Entity>> m_entities;
    /// The group of each entity, or null for one that is only held.
    std::vector<Zo::PassiveRef<Zo::Entity>> m_groups;
};

} // namespace Za::DesignCapture
