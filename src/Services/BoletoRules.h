#pragma once
// The texts of a bank slip that the slip service builds from the receivable,
// its portfolio and its account, without database. Amounts are written with
// the decimal comma, as the slips print them.
#include <string>
#include <string_view>

namespace navro::services {

// An amount in its shortest form with a decimal comma and no thousands
// separator: 150 → "150", 150.5 → "150,5", 0.1 → "0,1".
std::string ValorBoleto(double value);

// An amount with exactly two decimals and a decimal comma, halves rounded
// away from zero: 3 → "3,00", 1234.5 → "1234,50".
std::string ValorDuasCasas(double value);

// The instruction text with every "{VALORMULTA}" replaced by the fine
// (ValorDuasCasas).
std::string InstrucaoComMulta(std::string_view instrucao, double multa);

// The bank's number of the slip as the engine takes it: `nrbanco` with the
// first occurrence of `convenio` (as stored, letter case counting) removed.
// An empty convênio leaves it as it is.
std::string NossoNumeroSemConvenio(std::string_view nrbanco, std::string_view convenio);

// The instruction texts joined by CR LF (the slip's instruction block).
std::string InstrucoesBoleto(std::string_view instrucao1, std::string_view instrucao2);

// The slip's message: the instruction block, then — after CR LF when the block
// is not blank — the receivable's note.
std::string MensagemBoleto(std::string_view instrucoes, std::string_view observacao);

}  // namespace navro::services
