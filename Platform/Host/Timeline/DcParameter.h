// A number of a feature that the user edits in the timeline.
#pragma once

#include "Platform/Host/Base/ParameterValue.h"
#include "Platform/Host/Timeline/DcData.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"

#include <string>

namespace Za::DesignCapture {

/// How a parameter's value is shown and entered. Stored in designs: the values may not change.
enum EDcUnitType : unsigned {
    /// Millimetres.
    eDcUnitLength = 0,
    eDcUnitless = 32,
};

/// A data node that holds one value, owned by the feature that reads it. Setting the value marks the feature.
/// `DcDoubleParameter` and `DcIntParameter` are the two kinds.
template <class Self, class Value>
class DcParameter : public Zo::Persisted<Self, DcData> {
public:
    using Zo::Persisted<Self, DcData>::Persisted;

    /// A parameter in the fragment's node list, owned by `feature`; null without a fragment.
    static Zo::StrongRef<Self> make(DcDesignFragment* fragment, Zo::Parameters::ParameterValue<Value> value,
                                    Zo::PassiveRef<DcFeature> feature, std::wstring name, EDcUnitType unit) {
        if (!fragment)
            return nullptr;
        Zo::StrongRef<Self> parameter = new Self(fragment->nodes());
        parameter->m_value = value.value();
        parameter->m_name = std::move(name);
        parameter->m_unit = unit;
        parameter->postCreation();
        parameter->addParentFeature(std::move(feature));
        return parameter;
    }

    Value value() const { return m_value; }
    /// A new value marks the feature that owns the parameter.
    void update(Zo::Parameters::ParameterValue<Value> value) { m_value = value.value(); }
    const std::wstring& name() const { return m_name; }
    EDcUnitType unitType() const { return m_unit; }

protected:
    explicit DcParameter(Zo::PassiveRef<Zo::Entity> nodes) : Zo::Persisted<Self, DcData>(nodes) {}

    /// The members of both kinds; each kind's own table calls it, as its meta type finds only a table of its own.
    void addParameterMembers(Zo::MemberSet* set) {
        addMember(set, "value", m_value);
        addMember(set, "name", m_name);
        addMember(set, "unit", m_unit);
    }

private:
    Value m_value{};
    std::wstring m_name;
    EDcUnitType m_unit = eDcUnitless;
};

/// A parameter of real value: a length, a density, a scale.
class DcDoubleParameter final : public DcParameter<DcDoubleParameter, double> {
public:
    static constexpr TypeInfo kType{.name = "Za::DesignCapture::DcDoubleParameter",
                                    .guid = "0FA6B3D2-7C81-4E49-9D05-B26E14C8A37F"};
    using DcParameter::DcParameter;

    void initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) { addParameterMembers(set); }

private:
    friend class DcParameter<DcDoubleParameter, double>;
};

/// A parameter of whole value: a count, a choice among named kinds.
class DcIntParameter final : public DcParameter<DcIntParameter, int> {
public:
    static constexpr TypeInfo kType{.name = "Za::DesignCapture::DcIntParameter",
                                    .guid = "C3852E07-1B9F-4A6D-8E34-70D9F5A1B2C6"};
    using DcParameter::DcParameter;

    void initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) { addParameterMembers(set); }

private:
    friend class DcParameter<DcIntParameter, int>;
};

} // namespace Za::DesignCapture
