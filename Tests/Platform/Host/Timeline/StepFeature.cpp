/*
 * Implements a feature whose work can be read back from a log and from a tally part, and the
 * fixture that drives it. A compute adds the amount, the followed step's result and the input's
 * weight, then writes a key and pushes the result onto the tally's values. A roll back removes
 * both again, and a roll forward restores them from the stored result. The values work as a stack,
 * so features must be rolled back in the reverse of the order in which they were applied.
 */
#include "Tests/Platform/Host/Timeline/StepFeature.h"

#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcUtility.h"
#include "Platform/Host/Timeline/ParameterSection.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace Test {
namespace {

using namespace Za::DesignCapture;

const Zo::Register<StepFeature> stepFeatureRegistration;

} // namespace

std::vector<std::string>& timelineLog() {
    // One log serves the whole process, so entries stay until a test or fixture clears it.
    static std::vector<std::string> log;
    return log;
}

Zo::StrongRef<StepFeature> StepFeature::make(DcDesignFragment& fragment, Part& tally, const std::wstring& name,
                                             double amount, StepFeature* after, Part* input) {
    Zo::StrongRef<StepFeature> feature = new StepFeature(fragment.nodes());
    feature->setName(name);
    feature->m_tally = &tally;
    feature->m_after = after;
    feature->postCreation();
    // The amount and the input take the feature as their owner, so they are made after it. The
    // compute comes later in the request, when both are set.
    feature->m_amount = DcDoubleParameter::make(&fragment, amount, feature.get(), L"Amount", eDcUnitless);
    if (input)
        feature->m_input = Za::ET::ModelDataRef::make(feature.get(), {}, {input});
    return feature;
}

// The amount and the input are declared as inputs, the followed step as a sequence dependency. An
// edit of A therefore reaches B, which follows it.
void StepFeature::getPredecessors(DcDependencies& dependencies) const {
    dependencies.add(m_amount.get(), eDcDependencyInput);
    if (m_after)
        dependencies.add(m_after.get(), eDcDependencySequence);
    if (m_input)
        dependencies.add(m_input.get(), eDcDependencyInput);
}

void StepFeature::getConfigurableParameters(std::vector<std::shared_ptr<ParameterSection>>& sections) const {
    auto section = std::make_shared<ParameterSection>(L"Step");
    section->addParameter(std::make_shared<ConfigurableParameter>(L"Amount", m_amount, L""));
    sections.push_back(std::move(section));
}

void StepFeature::compute(Zo::Status& status) {
    log("compute");
    if (suppressed())
        return;
    // Computing twice without a roll back between would stack the result twice, so an entry that
    // is still there is an error.
    if (m_tally->keys.contains(key()))
        return status.addError(L"The tally already carries this step.");
    // A step deleted from the timeline adds nothing.
    const bool follows = m_after && m_after->designFragment();
    // With A at 1 and B at 2, B results in 3; once A is deleted it has no fragment and B results
    // in 2.
    m_result = (follows ? m_after->result() : 0) + m_amount->value();
    Zo::ObjectPath input;
    if (m_input && m_input->getTargetObjectPath(input))
        m_result += dynamic_cast<Part&>(*input.leaf()).weight;
    // Written before the two failing exits, so that a failed step leaves a key but no value on the
    // tally.
    m_tally->keys[key()] = "half";
    // This also catches minus infinity, which therefore throws and never reaches the check for
    // negative amounts.
    if (std::isinf(m_amount->value()))
        throw std::runtime_error("an endless step");
    if (m_amount->value() < 0)
        return status.addError(L"A step cannot be negative.");
    m_tally->keys[key()] = "done";
    m_tally->values.push_back(m_result);
}

void StepFeature::roll(Zo::Status& status, Za::DcServer::DcRollContext& context) {
    log(context.backwards ? "back" : "forward", context.nothingToUndo ? ", nothing to undo" : "");
    // A suppressed step put nothing on the tally, so there is nothing to take off or put back.
    if (suppressed()) {
        DcFeature::roll(status, context);
        return;
    }
    if (!context.backwards) {
        DcFeature::roll(status, context);
        // Uses the result of the last compute, so rolling forward needs neither the amount nor the
        // followed step.
        m_tally->keys[key()] = "done";
        m_tally->values.push_back(m_result);
        return;
    }
    const auto entry = m_tally->keys.find(key());
    if (entry == m_tally->keys.end()) {
        // A missing entry is fine before the first compute, but an error when the caller expects
        // something to undo.
        if (!context.nothingToUndo)
            status.addError(L"Nothing to roll back.");
    } else {
        // Each roll back takes the last entry: the features after this one were rolled back first.
        if (entry->second == "done" && (m_tally->values.empty() || m_tally->values.back() != m_result))
            status.addError(L"The tally does not end with this step.");
        else if (entry->second == "done")
            m_tally->values.pop_back();
        // A "half" entry goes too, though no value is popped for it; otherwise the next compute
        // would refuse the tally.
        m_tally->keys.erase(entry);
    }
    DcFeature::roll(status, context);
}

void StepFeature::log(const std::string& verb, const std::string& suffix) const {
    timelineLog().push_back(verb + " " + Zo::toUtf8(name()) + suffix);
}

void StepFeature::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "amount", m_amount);
    addMember(set, "tally", m_tally);
    addMember(set, "after", m_after);
    addMember(set, "input", m_input);
    // The result is stored with the feature so that it can roll forward after undo or reopening
    // without a compute.
    addMember(set, "result", m_result);
}

TimelineTest::TimelineTest() {
    m_tally = addPart();
    m_fragment = DcDesignFragment::make(&root());
    root().addChild(m_fragment);
    DcUtility::setRootFragment(*m_fragment);
    asset().history().reset();
    timelineLog().clear();
}

void TimelineTest::request(const std::function<void()>& work, Zo::Asset* in, bool preview) {
    Zo::Status status;
    // A failed feature compute does not fail the request, so tests of failing steps can use this
    // as well.
    EXPECT_TRUE(Zo::RequestProcessor::processChange(
        in ? *in : asset(), [&](Zo::Status&) { work(); }, status, preview))
        << Zo::toUtf8(status.toString());
}

std::vector<Zo::StrongRef<StepFeature>> TimelineTest::makeSteps(const std::vector<Step>& steps) {
    std::vector<Zo::StrongRef<StepFeature>> made;
    request([&] {
        // `after` indexes the steps already made, so a step can follow an earlier one in the list;
        // a later index makes `at` throw.
        for (const Step& step : steps)
            made.push_back(StepFeature::make(fragment(), tally(), step.name, step.amount,
                                             step.after < 0 ? nullptr : made.at(step.after).get()));
    });
    timelineLog().clear();
    return made;
}

std::vector<std::wstring> TimelineTest::timelineNames() {
    std::vector<std::wstring> names;
    for (const auto& feature : fragment().creationOrderFeatures().getAll())
        names.push_back(feature ? feature->name() : L"(gone)");
    return names;
}

} // namespace Test
