// What each fuzz target does with one input, shared by the libFuzzer targets
// (built with clang by scripts/fuzz) and by the replay test that runs the
// seeds and the kept crash inputs in every build. A broken expectation ends
// the process with a message (libFuzzer records the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace polyfold::fuzz {

// Reads the bytes as a file of that extension, as Open does (normalise,
// connectivity, normals): a MeshFileError is fine, anything else is not, and
// a mesh that reads has finite positions and normals.
void readFile(std::string_view extension, const std::uint8_t* data, std::size_t size);

// The first byte picks the reader; a mesh that reads is written in every
// written format and read back with the same counts and the same positions.
void readThenWriteEveryFormat(const std::uint8_t* data, std::size_t size);

// The bytes as a batch script: every line split into words and its
// Label=value words parsed and checked against the record of the command it
// names, without running anything.
void parseScript(const std::uint8_t* data, std::size_t size);

// The extensions the round trip picks from, by first byte modulo their count.
const std::vector<std::string>& roundTripExtensions();

// Starting inputs of a target ("read_ply2", ..., "round_trip", "script").
std::vector<std::string> seedsOf(const std::string& target);

// Every target name.
const std::vector<std::string>& targetNames();

// Runs one input through the named target.
void runTarget(const std::string& target, const std::uint8_t* data, std::size_t size);

} // namespace polyfold::fuzz
