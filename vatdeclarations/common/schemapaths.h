#pragma once

#include <string>
#include <string_view>

// The official schema host of the declarations' namespaces and the paths of
// the shared type definitions ("etd") the editions declare.
namespace vatns {
inline constexpr const char* kHost = "http://crd.gov.pl";
inline constexpr const char* kEtd2011 = "/xml/schematy/dziedzinowe/mf/2011/06/21/eD/DefinicjeTypy/";
inline constexpr const char* kEtd2016 = "/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";
inline constexpr const char* kEtd2018 = "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";
inline constexpr const char* kEtd2020 = "/xml/schematy/dziedzinowe/mf/2020/03/11/eD/DefinicjeTypy/";
inline constexpr const char* kEtd2022 = "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";
}  // namespace vatns

// The namespace of a path on the schema host.
inline std::string SchemaNamespace(std::string_view path) {
  return vatns::kHost + std::string(path);
}
