#pragma once
// Files of the "arquivos" folder (pictures of products, prints, materials …)
// and the Base64 text they travel in. Names that come from requests are
// checked here, so a request never reaches a file outside its folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace navro::utils {

// The path of the file `name` directly inside `folder`, or nullopt when
// `name` is not a plain file name: empty, "." or "..", longer than 255 bytes,
// or holding "/", "\", ":" (drive letters, streams), NUL or another control
// character. Nothing is read from disk.
std::optional<std::filesystem::path> FileInFolder(const std::filesystem::path& folder, std::string_view name);

// Standard Base64 (RFC 4648, with padding).
std::string EncodeBase64(std::string_view bytes);

// The bytes of a Base64 text; white space (line breaks of e-mail style
// encoders) is skipped and the final padding may be missing. nullopt when the
// text holds any other character or ends in the middle of a byte.
std::optional<std::string> DecodeBase64(std::string_view text);

// The folder name of a picture kind of GravarImagemBase64 (1 "cores" … 12
// "maquina"), or nullopt for another number.
std::optional<std::string> PastaDoTipoImagem(int tipo);

// Writes the Base64-decoded bytes of `base64` to
// <executable folder>/arquivos/imagens/<kind folder>/<nome>.jpg, creating the
// folders that are missing and replacing a previous file. Throws
// "imagem inválida." when the text is not Base64 (or is empty), "tipo de
// imagem inválido." for an unknown kind and "nome de arquivo inválido." when
// `nome` is not a plain file name. The file is written whole or not at all
// (written beside it, then renamed).
void GravarImagemBase64(std::string_view nome, std::string_view base64, int tipo);

// The same write below `arquivos` (the folder holding the "arquivos" tree):
// for callers that choose the root, and for tests.
void GravarImagemBase64Em(const std::filesystem::path& arquivos, std::string_view nome, std::string_view base64,
                          int tipo);

// Writes `bytes` to `file` whole or not at all: into a temporary file of the
// same folder, then renamed over `file`. Creates missing folders. Throws
// std::runtime_error with the system's reason on failure.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace navro::utils
