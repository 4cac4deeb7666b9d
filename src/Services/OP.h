#pragma once
#include <string>
#include <vector>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Production orders (OF1 with its items OF_ITEN) and the sector lots of their
// parts (FACCAO).
class TServiceOP : public providers::TProviderConnection {
 public:
  // Orders from `sEmissao` (start date) on or by number, optionally of one
  // TIPO and of the IMPOF codes in `sImpof` (separated by "," or ";"). Paged.
  // Each order carries "partes" (its parts) and "itens" (colour, size, bar
  // codes and quantities).
  boost::json::array Get(const std::string& sEmissao, const std::string& sNumero, const std::string& sTipo,
                         const std::string& sImpof, const std::string& sEmpresa);
  // Received and returned pieces per colour, size and workshop of an order's
  // part in a sector.
  boost::json::array GetMovimentacao(const std::string& sNumero, const std::string& sParte, const std::string& sSetor,
                                     const std::string& sCodcli, const std::string& sEmpresa);
  // The materials of an order's parts in sector `sSetor`: lot, width, weight,
  // supplier and the consumption of all active pieces; optionally of one lot,
  // material or material colour.
  boost::json::array GetConsumos(const std::string& sNumero, const std::string& sSetor, const std::string& sLote,
                                 const std::string& sInsumo, const std::string& sCor_i, const std::string& sEmpresa);
  // Moves the pieces listed in the body from the current sector (and
  // workshop) of an order's part to the next sector of its flow, or closes
  // them at the end of the flow. Every input is checked before anything is
  // written; the lots, the history rows, the new lots, the order's closed
  // quantities and the audit row are written together or not at all.
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);

 private:
  // The movement number the pieces get in sector `setorDestino`: `mov` (1
  // when 0) unless a lot of the order's part there already has it, then one
  // above the sector's highest.
  int ProximoMovimento(const std::string& op, const std::string& setorDestino, int mov, const std::string& empresa,
                       const std::string& parte);
  // True when `setor` has already passed pieces of the order's part on.
  bool SetorMovimentado(const std::string& setor, const std::string& op, const std::string& empresa,
                        const std::string& parte);
  // The unit price of a sector's work on a product's part: from the order's
  // price table, else the workshop's, else the default region's; 0 when none.
  double PrecoSetor(const std::string& op, const std::string& setor, const std::string& empresa,
                    const std::string& terceiro, const std::string& produto, const std::string& parte);
};

}  // namespace navro::services
