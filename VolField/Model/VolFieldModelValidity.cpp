// Whether a model can be meshed, and its boundary body's visibility.
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Types/IGeometryTypeSource.h"
#include "Platform/Modeller/JVNInterface.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"

namespace ZaVF {
namespace {

/// A body that bounds a volume: a closed solid, or a closed mesh with its triangles facing out.
bool boundsAVolume(const Zo::Entity& body) {
    if (const auto* solid = dynamic_cast<const Zo::BREP::Body*>(&body))
        return Zo::JVNInterface::isClosedBody(solid->getEntityPtr());
    const auto* mesh = dynamic_cast<const Zo::IGeometryTypeSource*>(&body);
    return mesh && mesh->isClosed() && mesh->isOriented() && mesh->volume() > 0.0;
}

} // namespace

std::string VolFieldModel::isValid() const {
    if (!m_ORUVolume)
        return ErrorCode::ModelBadInternalState;
    if (!getParentModelsRoot())
        return ErrorCode::ModelNoRootParent;
    const Zo::Entity* body = m_boundaryEntity.get();
    if (!body || getBoundaryBodyObjectPath().empty())
        return ErrorCode::BoundaryBodyNotFound;
    // The body's own component finds its models there; a model of another component does not fill it.
    if (getVolFieldModelForBody(body).get() != this)
        return ErrorCode::ModelBadComponent;
    if (!boundsAVolume(*body))
        return ErrorCode::ModelBadBoundaryBody;
    return {};
}

void VolFieldModel::setBoundaryBodyVisibility(bool show) {
    if (auto* toggle = dynamic_cast<Zo::CommonData::IVisibilityToggle*>(m_boundaryEntity.get()))
        toggle->visible(show);
}

} // namespace ZaVF
