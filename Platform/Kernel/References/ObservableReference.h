/// The live objects behind the uuids by which a graph names outside geometry. The client implements them.
#pragma once

#include "Platform/Kernel/References/IParametricCurve.h"
#include "Platform/Kernel/Values/OruUuid.h"

#include <memory>

namespace orusdk {

class ObservableReference {
public:
    virtual ~ObservableReference() = default;
    virtual const OruUuid& ref_uuid() const = 0;
};

class ObservableReferenceSDF : public ObservableReference {
public:
    virtual ISDFAccess* geom() = 0;
};

class ObservableReferenceCurve : public ObservableReferenceSDF {
public:
    ISDFAccess* geom() override { return curve(); }
    virtual IParametricCurve* curve() = 0;
};

class ObservableReferenceTransform : public ObservableReference {
public:
    virtual oru::Mat4d getTransformMatrix() = 0;
};

/// Null for a uuid that the client does not know. Only ever called on the thread that called the kernel.
using ExternalObjectLookup = std::function<std::shared_ptr<ObservableReference>(const OruUuid&)>;

} // namespace orusdk
