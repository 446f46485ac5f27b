#pragma once

#include <memory>
#include <string>
#include <string_view>

// A shared library the program carries as bytes, loaded without writing it to any
// folder: the bytes go into an anonymous memory file, which the dynamic loader opens.
// It stays loaded until the program ends (a library that started threads or registered
// itself with Qt must not be unloaded under them).
class MemoryLibrary
{
public:
    // Loads the library; null, with the reason in `why`, when it cannot.
    static std::unique_ptr<MemoryLibrary> Load(std::string_view image, const std::string &name,
                                               std::string &why);

    // The address of an exported symbol, or null.
    void *Symbol(const char *symbol) const;

private:
    explicit MemoryLibrary(void *handle) : m_handle(handle) {}

    void *m_handle;
};
