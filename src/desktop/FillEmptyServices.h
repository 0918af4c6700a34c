#pragma once

// Each listed member of `services` that is empty takes the one of `fallback`: how a
// setServices() completes a partly filled struct with the defaults.
template <typename Services, typename... Members>
void fillEmptyServices(Services &services, const Services &fallback, Members Services::*...members)
{
    ((services.*members ? void() : void(services.*members = fallback.*members)), ...);
}
