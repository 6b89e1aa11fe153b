/*
 * Facets whole bodies and reports single faces from the result: set_data stores the entities,
 * compute facets each distinct body among them, and get_face_results then serves faces of those
 * bodies only.
 */
#include "Platform/Modeller/JVQ_FACET_ENTITY.h"

#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/Private/BodyShape.h"

#include <algorithm>

namespace {

BODY* bodyOf(ENTITY* entity) {
    if (entity && entity->kind() == ENTITY::Kind::body)
        return static_cast<BODY*>(entity);
    // An entity that is not a body must be a SUB_ENTITY, since the cast is unchecked.
    return entity ? static_cast<SUB_ENTITY*>(entity)->body() : nullptr;
}

} // namespace

void JVQ_FACET_ENTITY::set_data(std::span<ENTITY* const> entities) {
    m_entities.assign(entities.begin(), entities.end());
    m_computed.clear();
}

bool JVQ_FACET_ENTITY::compute() {
    m_computed.clear();
    // Two faces of one body lead to the same body here, which is faceted once.
    for (ENTITY* entity : m_entities)
        if (BODY* body = bodyOf(entity); body && std::ranges::find(m_computed, body) == m_computed.end()) {
            body->shape().faceting(m_settings);
            m_computed.push_back(body);
        }
    return !m_computed.empty();
}

bool JVQ_FACET_ENTITY::get_face_results(const FACE* face, face_output& output) const {
    if (!face || std::ranges::find(m_computed, face->body()) == m_computed.end())
        return false;
    const FaceFacets& facets = face->body()->shape().faceting(m_settings).faces[std::size_t(face->index())];
    if (!facets.meshed)
        return false;
    output.vertices(facets.vertices);
    for (const auto& triangle : facets.triangles)
        output.polygon(triangle);
    return true;
}
