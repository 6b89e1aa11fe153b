/*
 * Turns types into interned ids and keeps the query functions of classes by name. An
 * InterfaceRegister enters its function when made and takes it out when destroyed, and find reads
 * the same map.
 */
#include "Platform/Host/Base/Object.h"

#include <boost/algorithm/string/erase.hpp>
#include <boost/core/demangle.hpp>

#include <map>

namespace Zo {
namespace {

// Made on first use, so static registers in other source files can fill it whatever the order of
// initialization.
auto& registeredClasses() {
    static std::map<std::string, InterfaceRegister::Function> classes;
    return classes;
}

} // namespace

const UniqueString* qualifiedName(const std::type_info& type) {
    return UniqueString::find(boost::erase_all_copy(boost::core::demangle(type.name()), "(anonymous namespace)::"));
}

const InterfaceIds& Object::staticInterfaceIds() {
    static const InterfaceIds ids{interfaceId()};
    return ids;
}

InterfaceRegister::InterfaceRegister(const std::string& className, Function function) : m_className(className) {
    registeredClasses()[className] = function;
}

InterfaceRegister::~InterfaceRegister() {
    registeredClasses().erase(m_className);
}

InterfaceRegister::Function InterfaceRegister::find(const std::string& className) {
    const auto found = registeredClasses().find(className);
    return found == registeredClasses().end() ? nullptr : found->second;
}

} // namespace Zo
