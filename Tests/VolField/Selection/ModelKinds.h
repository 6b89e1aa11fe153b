// Models of each kind on the bodies of the test assembly, built as the workers build them.
#pragma once

#include "Platform/Host/DataModel/EntityChange.h"
#include "Tests/Support/Assembly.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Description/TextureDesc.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModel.h"

#include <gtest/gtest.h>

namespace Test {

/// What the model of a body holds; `None` gives the body no model.
using ZaVF::VolFieldModelType;

/// The path of the body's first face: of a solid, its first face; of a mesh body, face group 0.
inline Zo::ObjectPath firstFaceOf(Zo::ObjectPath body) {
    if (const auto* solid = dynamic_cast<const Zo::BREP::Body*>(body.leaf()))
        body.setLeafQualifier(Zo::BREP::Body::qualifierOf(solid->getEntityPtr()->faces().front()));
    else
        body.setLeafQualifier(ZaMesh::MREP::IMeshBody::faceGroupQualifier(0));
    return body;
}

/// The body's model with a lattice, a texture on its first face, or both, as one undo step; null for `None`.
inline Zo::StrongRef<ZaVF::VolFieldModel> giveModel(Zo::Asset& design, const Zo::ObjectPath& body,
                                                    VolFieldModelType kind) {
    if (kind == VolFieldModelType::None)
        return nullptr;
    Zo::StrongRef<ZaVF::VolFieldModel> model;
    {
        Zo::Transaction step(design.history());
        model = ZaVF::VolFieldModel::ensureVolFieldModelForBodyPath(body);
        ZaVF::OruModelContext context = model->oruModelContext();
        const ZaVF::GeomRefDesc boundary(body, "", "");
        if (kind == VolFieldModelType::Lattice || kind == VolFieldModelType::LatticeAndTexture) {
            ZaVF::BaseModelDesc lattice = ZaVF::BaseModelDesc::defaultBaseModelDesc();
            lattice.setBoundaryBodyDesc(boundary);
            EXPECT_TRUE(ZaVF::GraphMutators::createBaseLattice(context, lattice));
        }
        if (kind == VolFieldModelType::Texture || kind == VolFieldModelType::LatticeAndTexture) {
            ZaVF::TextureDesc texture(boundary, {ZaVF::GeomRefDesc(firstFaceOf(body), "", "")},
                                      ZaVF::TextureDesc::TexturePattern(1), 0.2, {5, 5, 5}, {}, {});
            EXPECT_TRUE(ZaVF::GraphMutators::createTexture(context, texture));
        }
        EXPECT_TRUE(model->onGraphChanged(false, false));
        step.commit();
    }
    EXPECT_EQ(model->getModelType(), kind);
    return model;
}

} // namespace Test
