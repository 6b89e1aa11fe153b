// A parametric feature of a design's timeline.
#pragma once

#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/Timeline/DcNode.h"
#include "Platform/Host/Timeline/DcRollContext.h"
#include "Platform/Host/Timeline/IDcComputable.h"
#include "Platform/Host/Timeline/IDcFeature.h"

#include <memory>
#include <string>
#include <vector>

namespace Za::DesignCapture {

/// A feature records one modelling operation. The fragment's timeline computes its features in creation order and
/// rolls them back and forward (`DcDesignFragment`); a feature builds its result in `compute` and takes it out and
/// puts it back in `roll`. The timeline records where the feature stands once `roll` returns.
///
/// What the timeline keeps on the feature (its status, whether it is rolled back, whether it is suppressed) is
/// persisted, so that files and undo keep it with the results.
class ParameterSection;

class DcFeature : public Zo::Persisted<DcFeature, DcNode, DcServer::IDcComputable, DcServer::IDcFeature> {
public:
    static constexpr TypeInfo kType{.name = "Za::DesignCapture::DcFeature",
                                    .guid = "E2A85D14-6F3B-4C09-B7D2-5A1E0C83F946",
                                    .version = 1,
                                    .isAbstract = true};
    using Persisted::Persisted;

    const std::wstring& name() const { return m_name; }
    void setName(std::wstring name) { m_name = std::move(name); }

    /// A suppressed feature stays in the timeline but leaves the design as it found it. Change it through
    /// `DcDesignFragment::suppress`, which rolls the feature back first. A feature shown as part of another is
    /// suppressed with it.
    bool suppressed() const { return m_suppressed || (m_representative && m_representative->m_suppressed); }

    /// Shows this feature in the timeline as part of `representative`, which stands for it from then on: the
    /// feature is suppressed and deleted with it. `select` is not used: nothing here selects.
    void setTimelineRepresentation(DcFeature* representative, bool select);
    /// The feature that this one is shown as part of; null for a feature shown on its own.
    DcFeature* timelineRepresentation() const { return m_representative.get(); }
    /// The features shown as part of this one, in timeline order.
    std::vector<DcFeature*> getOrderedFeaturesForRepresentedMembers() const;

    /// The picture that the timeline shows for the feature; empty for none.
    virtual std::wstring timelineIconPath() const { return {}; }

    /// True for a feature that changes solids of the modeller, whose later features on the same bodies follow it.
    virtual bool needJVNModelTransaction() const { return false; }

    DcServer::EDcComputeStatusEnum computeStatus() const { return m_computeStatus; }
    /// The messages of the last compute, a line each.
    const std::wstring& statusMessage() const { return m_statusMessage; }
    /// True while the feature's result is out of the design: beyond the timeline's end, or before a compute.
    bool isRolledBack() const { return m_rolledBack; }

    /// Marks the feature for recompute; features mark those after them whose input they change.
    void invalidate() { markEdited(); }

    /// The host's share of a roll, which has nothing to move. Overrides run it after taking their result out, and
    /// before putting it back.
    void roll(Zo::Status& status, DcServer::DcRollContext& context) override;

    /// Appends the sections of the feature's dialog, with the parameters that the user edits; none by default.
    virtual void getConfigurableParameters(std::vector<std::shared_ptr<ParameterSection>>& sections) const;

    /// The paths of the objects that the feature made or changed; none by default.
    virtual void getEntityObjectPaths(const Zo::ObjectPath& path, std::vector<Zo::ObjectPath>& out);

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

protected:
    /// Joins the feature to its fragment's timeline, at its end.
    void onPostCreation() override;

private:
    friend class DcDesignFragment;
    std::wstring m_name;
    bool m_suppressed = false;
    bool m_rolledBack = true;
    DcServer::EDcComputeStatusEnum m_computeStatus = DcServer::eDcComputeNotComputed;
    std::wstring m_statusMessage;
    Zo::PassiveRef<DcFeature> m_representative;
};

} // namespace Za::DesignCapture
