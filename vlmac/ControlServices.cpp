/*
 * Keeps the two registered service pointers in file-local globals. Each setter swaps in the new
 * pointer and returns the old one, so a caller can put it back. FormServices may answer nullptr,
 * while ControlServices asserts before dereferencing.
 */
#include "vlmac/ControlServices.h"

#include "platform/rtl/SysUtils.h"

namespace vlmac {

namespace {

IControlServices* registeredServices = nullptr;
IFormServices* registeredFormServices = nullptr;

}

IFormServices* SetFormServices(IFormServices* services)
{
    IFormServices* previous = registeredFormServices;
    registeredFormServices = services;
    return previous;
}

IFormServices* FormServices()
{
    return registeredFormServices;
}

IControlServices* SetControlServices(IControlServices* services)
{
    IControlServices* previous = registeredServices;
    registeredServices = services;
    return previous;
}

IControlServices& ControlServices()
{
    rtl::Assert(registeredServices != nullptr, u"Control services not registered");
    return *registeredServices;
}

}
