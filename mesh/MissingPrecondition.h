// Raised by a processing object asked to work without what it needs: no
// mesh attached, or a mesh without its connectivity. The document's command
// boundary reports it like any other error of a command.
#pragma once

#include <stdexcept>
#include <string>

namespace polyfold {

class MissingPrecondition : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class TriangleMesh;

// The attached mesh of an object named `who`; throws when there is none.
inline TriangleMesh& requireAttached(TriangleMesh* mesh, const char* who)
{
    if (!mesh) throw MissingPrecondition(std::string(who) + ": no mesh attached");
    return *mesh;
}

} // namespace polyfold
