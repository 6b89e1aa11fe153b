/*
 * Decides which picks pass, from the volumetric model behind them and a set of `FilterType` bits.
 * Both body filters let their host base class narrow the pick first, then look up the body's model
 * and leave the verdict to one shared rule; the model filter reads the model from the selection
 * itself. A rejected pick comes back as null. The getters hand out shared static objects, one for
 * each pairing of filter class and bits, so callers must not delete them.
 */
#include "VolField/Selection/VolFieldSelectionFilters.h"

#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/ComponentBase.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/Types/IGeometryTypeSource.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Selection/VolFieldLogicalSelections.h"

namespace ZaVF {

// The category names are looked up once, during static initialization, unlike the selections'
// names, which are read on every call.
Zo::SelectionCategory VolFieldBodySelectionFilter::c_bodyCategory(localizedString(stringTableName(),
                                                                                  "VolFieldBodySelectionCategory",
                                                                                  "Volumetric Model Bodies"));
Zo::SelectionCategory VolFieldMeshBodySelectionFilter::c_bodyCategory(localizedString(stringTableName(),
                                                                                      "ORUMeshBodySelectionCategory",
                                                                                      "Volumetric Model Mesh Bodies"));

namespace {

const Zo::Register<VolFieldBodySelectionFilter> bodyFilter;
const Zo::Register<VolFieldMeshBodySelectionFilter> meshBodyFilter;
const Zo::Register<VolFieldModelSelectionFilter> modelFilter;

/// Hands the host the model filter for the selections of models.
class VolFieldModelSelectionFilterFinder final : public Zo::SelectionFilterFinder {
    static const Zo::UniqueString* modelType() { return Zo::UniqueString::find("VolFieldModel"); }

    Zo::SelectionFilter* onFindFilter(const Zo::UniqueString* selectionType) const override {
        // Compares addresses, not characters, so it relies on equal texts sharing one
        // `UniqueString`.
        return selectionType == modelType() ? VolFieldModelSelectionFilter::get() : nullptr;
    }
    void onSelectionTypes(std::vector<const Zo::UniqueString*>& types) const override { types.push_back(modelType()); }
};

const VolFieldModelSelectionFilterFinder finder;

// An exact match: a `LatticeAndTexture` model is neither `Lattice` nor `Texture` here. A null
// model has no type and gives false.
bool hasType(const VolFieldModel* model, VolFieldModelType type) {
    return model && model->getModelType() == type;
}

/// The rule of both body filters, bit by bit. `couldBeBoundary` is asked only of a body without a model.
template <class CouldBeBoundary>
bool acceptsBody(FilterType bits, const VolFieldModel* model, CouldBeBoundary couldBeBoundary) {
    // With bits 3 (1 | 2), a body with a model passes by the first test and one without goes on to
    // `couldBeBoundary`. With bits 4, a `LatticeAndTexture` model fails, though bits 1 would
    // accept it.
    return (bits & WithVolField && model) || (bits & WithoutVolField && !model && couldBeBoundary()) ||
           (bits & WithVolFieldLattice && hasType(model, VolFieldModelType::Lattice)) ||
           (bits & WithVolFieldTexture && hasType(model, VolFieldModelType::Texture));
}

/// Whether the nearest geometry-type source on the path, from the leaf up, could bound a model. A component reached
/// first, or none at all, says no.
bool nearestSourceBoundsAVolume(const Zo::ObjectPath& path) {
    const auto* source = Zo::Comp::nearestWithinComponent<const Zo::IGeometryTypeSource>(path);
    return source && source->boundsAVolume();
}

} // namespace

// The bits are a plain integer because a combination such as 1 | 2 = 3 is no named `FilterType`;
// the cast brings it back for the constructor. Each distinct pair of arguments has a static of its
// own, whose initialization the language makes thread-safe.
template <class Filter, std::uint32_t bits>
Zo::SelectionFilter* Detail::single() {
    static Filter filter{FilterType(bits)};
    return &filter;
}

template <class Filter>
Zo::SelectionFilter* BodyFilterGetters<Filter>::getForBodiesWithVolField() {
    return Detail::single<Filter, WithVolField>();
}
template <class Filter>
Zo::SelectionFilter* BodyFilterGetters<Filter>::getForBodiesWithoutVolField() {
    return Detail::single<Filter, WithoutVolField>();
}
template <class Filter>
Zo::SelectionFilter* BodyFilterGetters<Filter>::getForBodiesWithOrWithoutVolField() {
    return Detail::single<Filter, WithVolField | WithoutVolField>();
}
template <class Filter>
Zo::SelectionFilter* BodyFilterGetters<Filter>::getForBodiesWithVolFieldLattice() {
    return Detail::single<Filter, WithVolFieldLattice>();
}
template <class Filter>
Zo::SelectionFilter* BodyFilterGetters<Filter>::getForBodiesWithVolFieldTexture() {
    return Detail::single<Filter, WithVolFieldTexture>();
}

// Emits all five getters for each body filter. Their bodies are in this file, so calls from
// elsewhere link only because of these two lines.
template class BodyFilterGetters<VolFieldBodySelectionFilter>;
template class BodyFilterGetters<VolFieldMeshBodySelectionFilter>;

// Solid bodies.

VolFieldBodySelectionFilter::VolFieldBodySelectionFilter(FilterType filterType)
    : Implements(Zo::BREP::eAnyBody, filterType != 0), m_filterType(filterType) {}

Zo::StrongRef<Zo::Selection>
VolFieldBodySelectionFilter::onFilter(const Zo::StrongRef<Zo::Selection>& selection) const {
    // The base class may already refuse the pick; the cast of a null pointer then gives null and
    // the test below rejects it.
    Zo::StrongRef<Zo::Selection> passed = BodySelectionFilter::onFilter(selection);
    const auto* body = dynamic_cast<const Zo::BREP::BodySelection*>(passed.get());
    // A solid, and not one that also has free faces.
    if (!body || !body->isBodyType(Zo::BREP::eSolidBody) ||
        body->isBodyType(Zo::BREP::eSolidBody | Zo::BREP::eSheetBody))
        return nullptr;
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(body->body());
    // Any solid could bound a model, so `WithoutVolField` takes every solid that has none.
    return acceptsBody(m_filterType, model.get(), [] { return true; }) ? passed : nullptr;
}

// Mesh bodies.

Zo::StrongRef<Zo::Selection>
VolFieldMeshBodySelectionFilter::onFilter(const Zo::StrongRef<Zo::Selection>& selection) const {
    Zo::StrongRef<Zo::Selection> passed = BaseMeshBodySelectionFilter::onFilter(selection);
    const auto* logical = dynamic_cast<const Zo::LogicalSelection*>(passed.get());
    const Zo::Entity* leaf = logical ? logical->logicalPath().leaf() : nullptr;
    // Passing this test also proves that `logical` is not null, since the leaf is null without it.
    // The lambda below dereferences it on that ground.
    if (!dynamic_cast<const ZaMesh::MREP::IMeshBody*>(leaf))
        return nullptr;
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(leaf);
    // Wrapped in a lambda so that the path is searched only when the `WithoutVolField` bit is set
    // and the body has no model.
    const auto couldBeBoundary = [&] { return nearestSourceBoundsAVolume(logical->logicalPath()); };
    return acceptsBody(m_filterType, model.get(), couldBeBoundary) ? passed : nullptr;
}

// Models.

Zo::SelectionFilter* VolFieldModelSelectionFilter::get() {
    return Detail::single<VolFieldModelSelectionFilter, WithVolField>();
}
Zo::SelectionFilter* VolFieldModelSelectionFilter::getForVolFieldLattices() {
    return Detail::single<VolFieldModelSelectionFilter, WithVolFieldLattice>();
}

Zo::StrongRef<Zo::Selection>
VolFieldModelSelectionFilter::onFilter(const Zo::StrongRef<Zo::Selection>& selection) const {
    const auto* picked = dynamic_cast<const VolFieldModelSelection*>(selection.get());
    // Null both for a selection of another kind and for a model that has gone since it was picked.
    const VolFieldModel* model = picked ? picked->getModel().get() : nullptr;
    if (!model)
        return nullptr;
    const VolFieldModelType type = model->getModelType();
    // Wider than the body filters' rule: a model with lattice and texture counts as a lattice
    // here, while its body fails `getForBodiesWithVolFieldLattice`.
    const bool lattice = type == VolFieldModelType::Lattice || type == VolFieldModelType::LatticeAndTexture;
    // The conditional operator binds last, so the whole bit test chooses between the pick and
    // null. Bits 1 pass every model that got this far; bits 4 turn a `Texture` model away.
    return m_filterType & WithVolField || (m_filterType & WithVolFieldLattice && lattice) ? selection : nullptr;
}

} // namespace ZaVF
