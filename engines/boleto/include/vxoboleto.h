/*
 * vxoboleto.h: C interface of the bank-slip engine (libvxboleto.so).
 *
 * The library exports one symbol, VXfBoleto, which creates an engine object.
 * The object is opaque except for its first member, a table of operations
 * (COM style): call them as  e->api->Gerabarra(e).  Nothing but C types
 * crosses this boundary.
 *
 * Texts are UTF-8, NUL-terminated. A NULL text argument is taken as "".
 * Every text the engine returns is owned by the engine and stays valid until
 * the next call on the same object (copy it before calling again).
 *
 * Operations returning int answer 0 on success and -1 on failure; after
 * every call Erro(e) answers the error text of that call ("" when none).
 * An object is used by one thread at a time; distinct objects are
 * independent.
 */
#ifndef VXOBOLETO_H_
#define VXOBOLETO_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Version of this interface; VXfBoleto refuses callers built for another. */
#define VXOBOLETO_ABI_VERSION 1

/* File name the loader looks for (beside the server binary, then the
 * system's library search path). */
#define VXOBOLETO_LIBRARY_NAME "libvxboleto.so"

/* Name of the exported factory. */
#define VXOBOLETO_FACTORY_NAME "VXfBoleto"

typedef struct VXoBoletoApi VXoBoletoApi;

/* The engine object. Only `api` is visible; the rest is the engine's. */
typedef struct VXoBoleto {
  const VXoBoletoApi* api;
} VXoBoleto;

/*
 * Values, by name, for Get and Set (names are case-sensitive):
 *
 *   Agencia               agency number, without its check digit
 *   AgenciaDigito         agency check digit
 *   NumeroContaCorrente   account number, without its check digit
 *   ContaCorrenteDigito   account check digit
 *   Avalista BairroCedente BairroSacado CaracTitulo Carteira CarteiraEnvio
 *   CEPCedente CEPSacado CidadeCedente CidadeSacado CNPJCedente CNPJSacado
 *   CodigoCedente ComplementoSacado Convenio
 *   DataBaixa DataDesconto DataDocumento DataProcessamento DataProtesto
 *   DataVencimento DirArqRemessa NomeArqRemessa EmailRemessa
 *   EmailAssunto EmailFrom EmailMensagem EmailNomeArquivo EmailPassword
 *   EmailSMTP EmailTo EmailUserName
 *   EnderecoCedente EnderecoSacado NumeroEndereco EspecieDocumento
 *   Instrucao1 Instrucao2 LocalPagamento Mensagem Modalidade
 *   NomeCedente NomeSacado NossoNumero NumeroDocumento Ocorrencia
 *   PercentualMulta PercJurosDia UFCedente UFSacado
 *   ValorAbatimento ValorDesconto ValorDocumento ValorJurosDia
 *   ValorOutrosAcrescimos URL_PIX NF Chave_NF Data_NF Valor_NF
 *
 *   Integers, as decimal text:  EmailPorta NumeroArquivo
 *   Booleans, as "1" or "0" (Set also takes "-1", "true", "false"):
 *                               EmailSSL EmailTLS
 *
 *   Read-only, filled by Gerabarra ("" before, and after a failed Gerabarra):
 *   CodigoBarras          the 44-digit bar code
 *   LinhaDigitavel        the 47-digit digitable line (digits only)
 *   NossoNumeroCompleto   the bank's number as printed, with its check digit
 *
 * Every written value reads back exactly as written. Values belong to the
 * current slip (see CriarTituloNaLista).
 *
 * Formats Gerabarra reads: DataVencimento "dd/mm/yyyy" (or "yyyy-mm-dd";
 * empty means a slip without due date, factor 0000); ValorDocumento a
 * decimal amount with "," or "." as decimal separator (e.g. "1234,56").
 */

struct VXoBoletoApi {
  /* Destroys the object; e may be NULL. */
  void (*Release)(VXoBoleto* e);

  /* Error text of the last call on e; "" when it succeeded. */
  const char* (*Erro)(VXoBoleto* e);

  /* Value named `name`; NULL (and Erro set) when the name is unknown. */
  const char* (*Get)(VXoBoleto* e, const char* name);
  /* Writes the value named `name`; -1 when the name is unknown or
   * read-only, or an integer/boolean value is malformed. */
  int (*Set)(VXoBoleto* e, const char* name, const char* value);

  /* Starts a new slip in the list; later values belong to it. The object
   * starts with one empty slip, so calling this is optional. */
  int (*CriarTituloNaLista)(VXoBoleto* e);
  /* Loads a slip layout file.          (not supported: "não suportado") */
  int (*BuscaLayout)(VXoBoleto* e, const char* layoutFile);
  /* Sets the directory of bank logos; the engine only keeps it. */
  int (*BuscaLogotipo)(VXoBoleto* e, const char* directory);
  /* Computes the current slip's bar code, digitable line and nosso número
   * from the selected bank and the slip's values. On failure the three
   * read-only values are "" and Erro tells why (unknown bank, amount over
   * the field's range, malformed agency/account/convênio/nosso número,
   * malformed due date). */
  int (*Gerabarra)(VXoBoleto* e);
  /* Sends the slips by e-mail.          (not supported: "não suportado") */
  int (*EnviaEmail)(VXoBoleto* e);
  /* Writes the remittance file.         (not supported: "não suportado") */
  int (*GeraRemessa)(VXoBoleto* e, int32_t numeroRemessa);
  /* Writes the slips as PDF.            (not supported: "não suportado") */
  int (*GeraPDF)(VXoBoleto* e);
  /* Empties the slip list and starts one new empty slip. */
  int (*LimpaBoletos)(VXoBoleto* e);
  /* Prints the slips.                   (not supported: "não suportado") */
  int (*Imprimir)(VXoBoleto* e);
  /* Acceptance flag ("S"/"N"), kept with the engine's settings. */
  int (*SetaAceite)(VXoBoleto* e, const char* aceite);
  /* Selects the bank by its 3-digit code ("001", "33" and "033" alike).
   * Unknown codes are accepted here and refused by Gerabarra. */
  int (*SetaBanco)(VXoBoleto* e, const char* codigoBanco);
  /* Whether the bank itself issues the slip (nonzero = true); kept only. */
  int (*SetaBancoEmiteBoleto)(VXoBoleto* e, int bancoEmite);
  /* Remittance layout name ("240", "400"); kept only. */
  int (*SetaLayoutRemessa)(VXoBoleto* e, const char* layout);
};

/*
 * Exported factory. Creates an engine object for a caller built against
 * `abiVersion`. On success stores it in *engine, sets *error to "" and
 * answers 0; on failure stores NULL in *engine, sets *error to a static text
 * and answers -1. `error` may be NULL.
 */
int VXfBoleto(uint32_t abiVersion, VXoBoleto** engine, const char** error);

/* Type of VXfBoleto, for dlsym. */
typedef int (*VXfBoletoFunc)(uint32_t abiVersion, VXoBoleto** engine, const char** error);

#ifdef __cplusplus
}
#endif

#endif /* VXOBOLETO_H_ */
