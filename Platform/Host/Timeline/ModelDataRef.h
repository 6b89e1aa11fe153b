// A feature's reference to an object of the design, which marks the feature when the object's geometry changes.
#pragma once

#include "Platform/Host/DataModel/EntityObserver.h"
#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/Timeline/DcData.h"

#include <cstdint>
#include <vector>

namespace Za::ET {

/// A data node that a feature owns and reads its input through: the path to a target (a body, a model) and the
/// path of the context it was picked in (its component). A change of the target's geometry or transform marks the
/// reference, and so the feature.
class ModelDataRef : public Zo::Persisted<ModelDataRef, DesignCapture::DcData> {
public:
    static constexpr TypeInfo kType{.name = "Za::ET::ModelDataRef", .guid = "B85E03A9-2F74-4C1D-9A6B-E317D0C482F5"};
    using Persisted::Persisted;

    /// A reference in the owner's fragment, owned by it; null for an owner outside any fragment or an empty target.
    static Zo::StrongRef<ModelDataRef> make(DesignCapture::DcFeature* owner, const Zo::ObjectPath& contextPath,
                                            const Zo::ObjectPath& targetPath);

    /// False, and `out` empty, when the target or an object on its way is gone.
    bool getTargetObjectPath(Zo::ObjectPath& out) const;
    Zo::ObjectPath contextObjectPath() const;

    /// Follows the target read from a file, or restored by undo.
    void observeTarget();

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

protected:
    explicit ModelDataRef(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}
    /// Gives a new reference its paths, joins it to the fragment and to its owner, and follows the target.
    void attach(DesignCapture::DcFeature* owner, const Zo::ObjectPath& contextPath, const Zo::ObjectPath& targetPath);
    /// The object whose changes mark the reference: the target's leaf.
    virtual Zo::Entity* observedEntity() const;

    void onPostChange(unsigned transact, unsigned types, Zo::DataChange* details) override;

private:
    class TargetObserver : public Zo::IEntityObserver {
    public:
        explicit TargetObserver(ModelDataRef& reference) : m_reference(reference) {}
        void onObservedEntityPostChange(Zo::StrongRef<Zo::Entity> entity, unsigned transact, unsigned types,
                                        Zo::DataChange* details) override;

    private:
        ModelDataRef& m_reference;
    };

    static Zo::ObjectPath load(const std::vector<Zo::PassiveRef<Zo::Entity>>& stack);

    std::vector<Zo::PassiveRef<Zo::Entity>> m_context;
    std::vector<Zo::PassiveRef<Zo::Entity>> m_target;
    std::uint32_t m_targetClientType = 0;
    bool m_targetQualified = false;
    std::uint64_t m_targetQualifier = 0;

    // Not persisted.
    TargetObserver m_observer{*this};
    Zo::PassiveRef<Zo::Entity> m_observed;
};

} // namespace Za::ET
