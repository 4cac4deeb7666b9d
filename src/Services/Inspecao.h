#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Quality checks uploaded by the quality checkers' mobile client.
class TServiceInspecao : public providers::TProviderConnection {
 public:
  // Writes the quality check of the body's first object: "defeitos" (required;
  // the object's non-blank values of DEF_MOV's columns override theirs),
  // optional "detalhes", "checklist" and "medidas", under the next
  // check number, in one transaction; detail names new to the standard
  // fields are added to them. Every input is checked before anything is
  // written or numbered. Answers [{"resultado", "lancamento"}].
  boost::json::array Post(const std::string& body, const std::string& empresa);
  // Stores the Base64 photographs of the body's first object (see
  // PlanQualityCheckPhotos) under "arquivos/inspecao" beside the executable.
  // Every name and image is checked before the first file is written; each
  // file is written whole or not at all. Answers [{"executou": "true"}].
  boost::json::array PostImagem(const std::string& numero, const std::string& body);
  // The quality checkers' download: [{"ops", "medidas"}]. "ops" holds the sector
  // lots of the orders with an open quantity (the order's sum of
  // OF_ITEN.QTDE, once per lot however many items and lots it has);
  // "medidas" the measurement rows with an abbreviation of those orders'
  // products, one per size of the product's size range. Throws "Nenhum
  // registro encontrado." when no open order has a lot.
  boost::json::array GetBuscarCargaInspecao(const std::string& empresa);
};

}  // namespace navro::services
