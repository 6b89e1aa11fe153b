// A timeline node that holds data that features read: parameters, references, descriptions.
#pragma once

#include "Platform/Host/Timeline/DcNode.h"

#include <vector>

namespace Za::DesignCapture {

class DcFeature;

/// A data node belongs to the features that it lists as parents: an edit of it marks them, and deleting the last
/// of them deletes it.
class DcData : public Zo::Persisted<DcData, DcNode> {
public:
    static constexpr TypeInfo kType{
        .name = "Za::DesignCapture::DcData", .guid = "4C7F0E93-2B6A-4D18-A5C4-81E3B9D06F27", .isAbstract = true};
    using Persisted::Persisted;

    void addParentFeature(Zo::PassiveRef<DcFeature> feature);
    /// Detaches the node from every parent feature, as before the node is removed from its fragment.
    void removeParentFeature();
    const std::vector<Zo::PassiveRef<DcFeature>>& parentFeatures() const { return m_parentFeatures; }

    /// The parent features, which read the node.
    void getSuccessors(DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    friend class DcDesignFragment;
    std::vector<Zo::PassiveRef<DcFeature>> m_parentFeatures;
};

} // namespace Za::DesignCapture
