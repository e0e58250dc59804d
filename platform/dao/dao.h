#pragma once

// The whole database layer: engine, workspaces, databases, table
// definitions, fields, indexes, relations, properties, queries, recordsets,
// values and errors.
#include "platform/dao/daoconst.h"
#include "platform/dao/database.h"
#include "platform/dao/engine.h"
#include "platform/dao/exception.h"
#include "platform/dao/field.h"
#include "platform/dao/index.h"
#include "platform/dao/property.h"
#include "platform/dao/querydef.h"
#include "platform/dao/recordset.h"
#include "platform/dao/relation.h"
#include "platform/dao/sqlhelpers.h"
#include "platform/dao/tabledef.h"
#include "platform/dao/variant.h"
#include "platform/dao/workspace.h"
