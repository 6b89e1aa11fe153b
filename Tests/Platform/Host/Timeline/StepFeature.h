// A small feature that the timeline tests drive: it adds its amount to the result of the feature it follows, and
// stacks its result on a tally part, the design that the features build on. Each compute and roll is logged.
#pragma once

#include "Platform/Host/Timeline/DcFeature.h"
#include "Platform/Host/Timeline/DcParameter.h"
#include "Platform/Host/Timeline/ModelDataRef.h"
#include "Tests/Support/TestPart.h"

#include <string>
#include <vector>

namespace Test {

/// What the step features did, in order: "compute A", "back A", "back A, nothing to undo", "forward A".
std::vector<std::string>& timelineLog();

/// With an input part, the step adds the part's weight too, read through a reference.
/// A negative amount fails, and an infinite one throws, after stacking a half-built entry on the tally. A compute on a
/// tally that already carries its entry fails too, as the add-in's workers refuse a body that already carries their
/// result.
class StepFeature final : public Zo::Persisted<StepFeature, Za::DesignCapture::DcFeature> {
public:
    static constexpr TypeInfo kType{.name = "Test::StepFeature", .guid = "6A2D94F1-0C7B-4E38-B5A9-D41F83E2C067"};
    using Persisted::Persisted;

    /// Made inside a request: the timeline computes it before the request ends.
    static Zo::StrongRef<StepFeature> make(Za::DesignCapture::DcDesignFragment& fragment, Part& tally,
                                           const std::wstring& name, double amount, StepFeature* after = nullptr,
                                           Part* input = nullptr);

    Za::DesignCapture::DcDoubleParameter& amount() const { return *m_amount; }
    double result() const { return m_result; }

    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;
    /// One section, "Step", with the amount.
    void getConfigurableParameters(
        std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>>& sections) const override;
    void compute(Zo::Status& status) override;
    void roll(Zo::Status& status, Za::DcServer::DcRollContext& context) override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit StepFeature(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}
    void log(const std::string& verb, const std::string& suffix = "") const;
    /// The key of this feature's entry on the tally.
    std::uint64_t key() const { return id(); }

    Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> m_amount;
    Zo::PassiveRef<Part> m_tally;
    Zo::PassiveRef<StepFeature> m_after;
    Zo::StrongRef<Za::ET::ModelDataRef> m_input;
    double m_result = 0;
};

/// A design whose root holds a tally part and the root fragment.
class TimelineTest : public DesignTest {
protected:
    TimelineTest();

    Za::DesignCapture::DcDesignFragment& fragment() { return *m_fragment; }
    Part& tally() { return *m_tally; }
    /// Runs `work` as one request, or as a preview, on the asset, this test's by default; fails the test if the
    /// request fails.
    void request(const std::function<void()>& work, Zo::Asset* asset = nullptr, bool preview = false);
    struct Step {
        std::wstring name;
        double amount = 0;
        /// The index of the step that this one adds to, if any.
        int after = -1;
    };
    /// Makes the features in one request and forgets the log of their computes.
    std::vector<Zo::StrongRef<StepFeature>> makeSteps(const std::vector<Step>& steps);
    std::vector<std::wstring> timelineNames();

private:
    Zo::StrongRef<Za::DesignCapture::DcDesignFragment> m_fragment;
    Zo::StrongRef<Part> m_tally;
};

} // namespace Test
