/*
 * Answers queries about the volumetric model of a body named by its path. Each query looks the
 * model up, reads it or meshes it through a converter made for that call, and turns a missing
 * model into null, false or an empty optional. The mesh queries differ in the converter route they
 * take, but they all end in one helper, which alone decides whether the caller's buffers are
 * touched.
 */
#include "VolField/Service/VolFieldServiceImpl.h"

#include "Platform/Host/DataModel/Register.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Model/VolFieldModel.h"

namespace ZaVF {
namespace {

// Objects of one source file are constructed from top to bottom and destroyed in reverse, so the
// interface is registered before the class that implements it, and outlasts it at unload.
const Zo::Register<VolumetricFieldQuorlanService::IQuorlanVolumetricFieldService> serviceInterface;
const Zo::Register<VolFieldServiceImpl> service;

/// The side resolution of the cheap mesh, the one at which the add-in exports models.
constexpr double fastSideResolution = 64.0;

/// The 64-bit FNV-1a hash of the value's eight bytes, least significant first.
std::uint64_t fnv1a(std::uint64_t value) {
    // The bytes are taken by shifting, not by reading memory, so the result does not depend on the
    // machine's byte order. For 0x0102 the rounds mix in 0x02, then 0x01, then six zero bytes,
    // which still multiply the hash.
    std::uint64_t hash = 0xcbf29ce484222325;
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xff;
        // Unsigned overflow wraps modulo 2^64, which this hash relies on.
        hash *= 0x100000001b3;
    }
    return hash;
}

/// The element size of a side resolution, on the geometric mean of the extents of the model's box.
double elementSizeFor(VolFieldModel& model, double sideResolution) {
    // A box of 10 by 20 by 40 has a geometric mean of 20, so a side resolution of 64 gives
    // elements of about 0.31.
    return VolFieldModelToMeshConverter::elementSizeForSideResolution(model, sideResolution,
                                                                      VolFieldModelToMeshConverter::GeometricMean);
}

/// Hands the mesh's buffers to the caller, leaving the caller's as they were for a mesh without triangles.
bool handOver(const Zo::StrongRef<IndexedMesh>& mesh, std::vector<float>& vertices, std::vector<std::uint32_t>& indices,
              std::vector<float>* normals = nullptr) {
    // Both refusals come before the move, which is what keeps the promise that a false answer
    // leaves the outputs alone.
    if (!mesh || mesh->triangleCount() == 0)
        return false;
    // The buffers are moved out, so the mesh is not to be read afterwards. A null pointer stands
    // for a channel the caller does not want, normals included when none were asked for.
    mesh->moveIndexedMeshData(&vertices, normals, nullptr, nullptr, &indices, nullptr);
    return true;
}

} // namespace

const std::string& VolFieldServiceImpl::type() const {
    // The method returns a reference, so the string has to outlive the call; it is built once, on
    // the first call.
    static const std::string type = VolumetricFieldQuorlanService::serviceType;
    return type;
}

const std::string& VolFieldServiceImpl::identifier() const {
    static const std::string identifier = VolumetricFieldQuorlanService::serviceIdentifier;
    return identifier;
}

std::shared_ptr<orusdk::OruVolume> VolFieldServiceImpl::getVolume(const Zo::ObjectPath& body) {
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBodyPath(body);
    // The caller gets a share in the volume, which stays alive after the local reference to the
    // model is gone.
    return model ? model->getOruVolume() : nullptr;
}

bool VolFieldServiceImpl::hasVolumetricField(const Zo::ObjectPath& body) const {
    return VolFieldModel::getVolFieldModelForBodyPath(body).isNotNull();
}

bool VolFieldServiceImpl::hasVolumetricFieldVisible(const Zo::ObjectPath& body) const {
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBodyPath(body);
    return model && model->isVisible(nullptr);
}

std::optional<std::uint64_t> VolFieldServiceImpl::getHash(const Zo::ObjectPath& body) {
    const auto volume = getVolume(body);
    if (!volume)
        return std::nullopt;
    // The kernel's hash of the uuid is mixed once more into 64 bits. Different volumes could in
    // principle share a value, so equal hashes are strong evidence of the same volume, not proof.
    return fnv1a(orusdk::OruUuid::hash(volume->get_uuid()));
}

bool VolFieldServiceImpl::getMesh(const Zo::ObjectPath& body, std::vector<float>& vertices,
                                  std::vector<std::uint32_t>& indices, std::uint32_t sideResolution) {
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBodyPath(body);
    if (!model)
        return false;
    // The converter works on the model itself, which the strong reference above holds for the
    // whole call.
    VolFieldModelToMeshConverter converter(*model);
    return handOver(converter.indexedMeshFromModelAdvanced(elementSizeFor(*model, sideResolution)), vertices, indices);
}

bool VolFieldServiceImpl::getRenderingMesh(const Zo::ObjectPath& body, std::vector<float>& vertices,
                                           std::vector<std::uint32_t>& indices, std::vector<float>& normals,
                                           std::uint32_t sideResolution) {
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBodyPath(body);
    if (!model)
        return false;
    VolFieldModelToMeshConverter converter(*model);
    HBQ::MESH* cut = converter.hbkMeshFromModelAdvanced(elementSizeFor(*model, sideResolution));
    // Runs in two stages, the cut and then its conversion for rendering; a null cut ends the call
    // before the conversion. A cut of 12 triangles comes out as 36 vertices and 36 normals, 108
    // floats each.
    return cut && handOver(converter.indexedMeshFromHbkMeshForRendering(cut), vertices, indices, &normals);
}

bool VolFieldServiceImpl::getMeshFast(const Zo::ObjectPath& body, std::vector<float>& vertices,
                                      std::vector<std::uint32_t>& indices) {
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBodyPath(body);
    if (!model)
        return false;
    VolFieldModelToMeshConverter converter(*model);
    return handOver(converter.indexedMeshFromModelBasic(elementSizeFor(*model, fastSideResolution)), vertices, indices);
}

bool VolFieldServiceImpl::getSerializedVolumetricField(const Zo::ObjectPath& body, std::string& json) {
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBodyPath(body);
    if (!model)
        return false;
    // True means that a model was found, not that there is text: a model without kernel state
    // overwrites the caller's string with an empty one.
    json = model->getORUContextPersistedState();
    return true;
}

} // namespace ZaVF
