#include "Platform/Host/Selection/Selection.h"

#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/IRenameTarget.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/Timeline/DcFeature.h"
#include "Platform/Modeller/JVNInterface.h"

namespace Zo {
namespace {

const Register<Selection> selection;
const Register<LogicalSelection> logicalSelection;
const Register<BREP::BodySelection> bodySelection;
const Register<Comp::ComponentInstanceSelection> componentInstanceSelection;
const Register<Za::FeatureSelection> featureSelection;

} // namespace

std::wstring LogicalSelection::onUserName() const {
    const auto* named = dynamic_cast<const DataModel::IRenameTarget*>(m_path.leaf());
    return named ? named->userName() : std::wstring();
}

StrongRef<LogicalSelection> makeSelection(const ObjectPath& path) {
    Entity* leaf = path.leaf();
    if (!leaf)
        return nullptr;
    if (auto* source = dynamic_cast<ILogicalSelectionSource*>(leaf))
        return source->onCreateLogicalSelection(path);
    if (dynamic_cast<BREP::Body*>(leaf))
        return BREP::BodySelection::make(path);
    if (dynamic_cast<Comp::ComponentInstance*>(leaf))
        return Comp::ComponentInstanceSelection::make(path);
    if (dynamic_cast<Za::DesignCapture::DcFeature*>(leaf))
        return Za::FeatureSelection::make(path);
    return LogicalSelection::make(path);
}

} // namespace Zo

namespace Zo::BREP {

Body* BodySelection::body() const {
    return dynamic_cast<Body*>(logicalPath().leaf());
}

bool BodySelection::isBodyType(unsigned types) const {
    const Body* selected = body();
    if (!selected)
        return false;
    unsigned has = eAnyBody;
    if (selected->getEntityPtr())
        has |= JVNInterface::isClosedBody(selected->getEntityPtr()) ? eSolidBody : eSheetBody;
    return (has & types) == types;
}

} // namespace Zo::BREP

namespace Za {

std::wstring FeatureSelection::onUserName() const {
    const auto* feature = dynamic_cast<const DesignCapture::DcFeature*>(logicalPath().leaf());
    return feature ? feature->name() : std::wstring();
}

} // namespace Za
