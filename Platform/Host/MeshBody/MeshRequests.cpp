/*
 * Carries out the two mesh actions. At static initialization a provider is registered under each
 * action's string; when asked, it casts the context to the type of its action and appends one
 * request. The request, once executed, converts the context's mesh to stored facets and gives them
 * to a new body or to the existing one. What goes wrong on the way is added to the `Status`.
 */
#include "Platform/Host/MeshBody/MeshRequests.h"

#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Timeline/DcMeshBodyBaseFeature.h"
#include "Platform/MeshKit/MESH.h"

#include <algorithm>
#include <cmath>

namespace Zo {
namespace {

using ZaMesh::MREP::MeshBody;
using ZaMesh::MREP::DataModel::MeshFacetDataContainer;

/// The mesh as a body stores it: colours in bytes, a face group for every triangle.
MeshFacetDataContainer facetsOf(const HBQ::MESH& mesh) {
    // Normals and texture coordinates stay empty, which the container takes as having none.
    MeshFacetDataContainer facets;
    facets.positions = mesh.positions;
    facets.triangles = mesh.triangles;
    // Groups are kept only when there is one for each triangle. Otherwise the whole mesh becomes
    // group 0: 12 triangles with 5 groups get 12 zeros.
    facets.faceGroups = mesh.groups.size() == mesh.get_triangle_count()
                            ? mesh.groups
                            : std::vector<std::uint32_t>(mesh.get_triangle_count(), 0);
    // Colours that are not four channels for each vertex are dropped, and the body has none.
    // Clamping comes before the conversion because a byte would wrap: 1.2 becomes 255 and 0.5, at
    // 127.5, rounds to 128.
    if (mesh.colors.size() == 4 * mesh.vertex_count())
        for (const float channel : mesh.colors)
            facets.colors.push_back(std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)));
    return facets;
}

class InsertMeshRequest final : public Request, public InsertEntityProvider {
public:
    // The base is initialized before `m_context`, so the asset is read while `context` still holds
    // its pointer.
    explicit InsertMeshRequest(std::shared_ptr<InsertMeshRequestContext> context)
        : Request(context->asset()), m_context(std::move(context)) {}

    // Null until the request has run, and afterwards too when no base feature was made.
    StrongRef<Za::DesignCapture::DcFeature> createdFeature() const override { return m_feature; }
    std::vector<StrongRef<Entity>> insertedEntities() const override { return m_inserted; }

private:
    void onExecute(Status& status) override {
        Request::onExecute(status);
        Za::BrevantComponent* component = m_context->component();
        if (!component || !m_context->mesh())
            return status.addError(L"There is no component or no mesh to insert.");
        MeshBody* body = MeshBody::make(*component->meshBodies(), facetsOf(*m_context->mesh()),
                                        m_context->bodyName.empty() ? L"Mesh" : m_context->bodyName);
        if (!body)
            return status.addError(L"The mesh to insert is no sound mesh.");
        // Reached only with a body in hand, so a failed run lists no inserted entity.
        m_inserted.emplace_back(body);
        // A component without a design fragment still gets its body; the missing feature is no
        // error.
        if (m_context->createsBaseFeature())
            if (Za::DesignCapture::DcDesignFragment* fragment = component->fragment())
                m_feature = Za::DesignCapture::DcMeshBodyBaseFeature::make(*fragment, *body);
    }

    std::shared_ptr<InsertMeshRequestContext> m_context;
    StrongRef<Za::DesignCapture::DcFeature> m_feature;
    std::vector<StrongRef<Entity>> m_inserted;
};

class MeshReplaceRequest final : public Request {
public:
    MeshReplaceRequest(Asset* asset, std::shared_ptr<MeshReplaceActionRequestContext> context)
        : Request(asset), m_context(std::move(context)) {}

private:
    void onExecute(Status& status) override {
        Request::onExecute(status);
        // The context holds a general entity. The cast gives null both for an empty reference and
        // for an entity of another type, and one error covers both.
        auto* body = dynamic_cast<MeshBody*>(m_context->body().get());
        if (!body || !m_context->mesh())
            return status.addError(L"There is no mesh body or no mesh to replace it with.");
        // `setFacets` changes nothing when it refuses, so after this error the body still has its
        // old triangles.
        if (!body->setFacets(facetsOf(*m_context->mesh())))
            status.addError(L"The mesh to replace the body's with is no sound mesh.");
    }

    std::shared_ptr<MeshReplaceActionRequestContext> m_context;
};

// Gives null and adds an error for a null context or one of another action; the providers below
// then append no request.
template <class Context>
std::shared_ptr<Context> contextOf(const std::shared_ptr<RequestContext>& context, Status& status) {
    auto typed = std::dynamic_pointer_cast<Context>(context);
    if (!typed)
        status.addError(L"The action was asked with the context of another action.");
    return typed;
}

// The variable exists for its initializer, which does the registering when the program or module
// is loaded.
const bool registered = [] {
    RequestProviderUtil::registerActionProvider(
        InsertMeshRequestContext::getActionStr(),
        [](Asset* /*asset*/, const std::shared_ptr<RequestContext>& context, RequestLists& out, Status& status) {
            // The insert request takes its asset from its own context, so the one passed in is
            // ignored.
            if (auto insert = contextOf<InsertMeshRequestContext>(context, status))
                out.push_back({new InsertMeshRequest(std::move(insert))});
        });
    RequestProviderUtil::registerActionProvider(
        MeshReplaceActionRequestContext::getActionStr(),
        [](Asset* asset, const std::shared_ptr<RequestContext>& context, RequestLists& out, Status& status) {
            // The replace context carries no asset, so the provider's is handed on.
            if (auto replace = contextOf<MeshReplaceActionRequestContext>(context, status))
                out.push_back({new MeshReplaceRequest(asset, std::move(replace))});
        });
    return true;
}();

} // namespace
} // namespace Zo
