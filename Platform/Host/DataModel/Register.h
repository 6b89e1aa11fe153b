#pragma once

#include "Platform/Host/Base/Object.h"

namespace Zo {

/// Makes a class known to the host from load to unload: its interface under its qualified name and, for a
/// persisted class, its meta type, so that files can hold it before any object of it was made.
/// One static object per class, in the library of the class.
template <class T>
class Register {
public:
    Register() : m_interface(T::interfaceId()->str(), &T::queryInterfaceOrGetInterfaces) {
        if constexpr (requires { T::s_metaType(); })
            T::s_metaType();
    }

private:
    InterfaceRegister m_interface;
};

} // namespace Zo
