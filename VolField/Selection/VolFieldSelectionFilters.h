/// Filters that narrow a pick by the volumetric model of what is picked: solid bodies, mesh bodies and model
/// selections. Other modules use them; the add-in itself never filters. Each filter is one object, made on the first
/// call of its getter and kept until the add-in unloads. The host finds the model filter for the selection type
/// "VolFieldModel".
#pragma once

#include "Platform/Host/Selection/SelectionFilter.h"

#include <cstdint>

namespace ZaVF {

class VolFieldModel;

namespace Detail {
/// The one filter of its class with these bits, made on the first call; the getters' own.
template <class Filter, std::uint32_t bits>
Zo::SelectionFilter* single();
} // namespace Detail

/// Bits that select by the model. A filter accepts what any of its bits accepts.
enum FilterType : std::uint32_t {
    WithVolField = 1,
    /// Mesh bodies only where they could bound a model.
    WithoutVolField = 2,
    /// Bodies whose model is a lattice alone; models that hold a lattice, with a texture or not.
    WithVolFieldLattice = 4,
    /// Bodies whose model is a texture alone; no model.
    WithVolFieldTexture = 8,
};

/// The five filters of a kind of body, one for each bit and one that takes bodies with or without a model.
template <class Filter>
class BodyFilterGetters {
public:
    static Zo::SelectionFilter* getForBodiesWithVolField();
    static Zo::SelectionFilter* getForBodiesWithoutVolField();
    static Zo::SelectionFilter* getForBodiesWithOrWithoutVolField();
    static Zo::SelectionFilter* getForBodiesWithVolFieldLattice();
    static Zo::SelectionFilter* getForBodiesWithVolFieldTexture();
};

class VolFieldBodySelectionFilter final
    : public Zo::Implements<VolFieldBodySelectionFilter, Zo::BREP::BodySelectionFilter>,
      public BodyFilterGetters<VolFieldBodySelectionFilter> {
public:
    static Zo::SelectionCategory c_bodyCategory;

protected:
    explicit VolFieldBodySelectionFilter(FilterType filterType);
    Zo::StrongRef<Zo::Selection> onFilter(const Zo::StrongRef<Zo::Selection>& selection) const override;
    Zo::SelectionCategory* onSelectionCategory() const override { return &c_bodyCategory; }

private:
    template <class Filter, std::uint32_t bits>
    friend Zo::SelectionFilter* Detail::single();

    FilterType m_filterType;
};

class VolFieldMeshBodySelectionFilter final
    : public Zo::Implements<VolFieldMeshBodySelectionFilter, ZaMesh::MREP::BaseMeshBodySelectionFilter>,
      public BodyFilterGetters<VolFieldMeshBodySelectionFilter> {
public:
    static Zo::SelectionCategory c_bodyCategory;

protected:
    explicit VolFieldMeshBodySelectionFilter(FilterType filterType) : m_filterType(filterType) {}
    Zo::StrongRef<Zo::Selection> onFilter(const Zo::StrongRef<Zo::Selection>& selection) const override;
    Zo::SelectionCategory* onSelectionCategory() const override { return &c_bodyCategory; }

private:
    template <class Filter, std::uint32_t bits>
    friend Zo::SelectionFilter* Detail::single();

    FilterType m_filterType;
};

/// Filters the selections of models (`VolFieldModelSelection`).
class VolFieldModelSelectionFilter final : public Zo::Implements<VolFieldModelSelectionFilter, Zo::SelectionFilter> {
public:
    /// Models that exist.
    static Zo::SelectionFilter* get();
    static Zo::SelectionFilter* getForVolFieldLattices();

protected:
    explicit VolFieldModelSelectionFilter(FilterType filterType) : m_filterType(filterType) {}
    Zo::StrongRef<Zo::Selection> onFilter(const Zo::StrongRef<Zo::Selection>& selection) const override;

private:
    template <class Filter, std::uint32_t bits>
    friend Zo::SelectionFilter* Detail::single();

    FilterType m_filterType;
};

} // namespace ZaVF
