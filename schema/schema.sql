-- Brisko retail database: every table of the system, for the back-office database and for
-- each till's local database alike (one schema, so rows can be copied between them column
-- by column).
--
-- Portable form (the schema loader relies on it):
--   * statements end with ";" at the end of a line; comments are whole "--" lines;
--   * one CREATE TABLE per table, followed by its CREATE [UNIQUE] INDEX statements;
--   * identifiers unquoted and in upper case, except the tender column "transaction";
--   * types: INTEGER, BIGINT, SMALLINT, VARCHAR(n), TEXT (memo), NUMERIC(19,4) for money,
--     NUMERIC(p,s) for other decimals, DOUBLE PRECISION, DATE, TIME, TIMESTAMP, BOOLEAN, BLOB;
--   * an auto-increment key is written exactly "ID INTEGER PRIMARY KEY AUTOINCREMENT" and the
--     loader maps it for PostgreSQL.
--
-- Auto-increment keys never hand out a number twice, even after their rows are deleted: the
-- Z read empties the ZREAD tables and skips buffered rows by ID, so a reused ID would lose a row.
--
-- An empty text and NULL mean the same to the programs, so text columns are nullable.


-- ---------------------------------------------------------------------------------------
-- Till drawer events (no sale, pay out, pay in). OPENTILL keeps every event; OPENTILLZREAD
-- the events since the till's last Z read; OPENTILLZRBUF the events parked by the Z read
-- until the back office has them. The three tables must keep identical columns.
-- ---------------------------------------------------------------------------------------

CREATE TABLE OPENTILL (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(20),
  AMOUNT NUMERIC(19,4),
  REASON_ID INTEGER,
  REASON VARCHAR(100),
  STAFF INTEGER,
  DATE DATE,
  TIME TIME,
  BRANCH_ID INTEGER,
  POS_ID INTEGER
);
CREATE INDEX OPENTILL_DATE ON OPENTILL (DATE);
CREATE INDEX OPENTILL_BRANCH_POS ON OPENTILL (BRANCH_ID, POS_ID);

CREATE TABLE OPENTILLZREAD (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(20),
  AMOUNT NUMERIC(19,4),
  REASON_ID INTEGER,
  REASON VARCHAR(100),
  STAFF INTEGER,
  DATE DATE,
  TIME TIME,
  BRANCH_ID INTEGER,
  POS_ID INTEGER
);

CREATE TABLE OPENTILLZRBUF (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(20),
  AMOUNT NUMERIC(19,4),
  REASON_ID INTEGER,
  REASON VARCHAR(100),
  STAFF INTEGER,
  DATE DATE,
  TIME TIME,
  BRANCH_ID INTEGER,
  POS_ID INTEGER
);


-- ---------------------------------------------------------------------------------------
-- Users and rights. Maintained outside the system; the tills get a copy with the master data.
-- ---------------------------------------------------------------------------------------

-- One user. ID is the staff number stored on every row the programs write, so it is given,
-- not generated.
CREATE TABLE STAFF (
  ID INTEGER NOT NULL PRIMARY KEY,
  USERNAME VARCHAR(30),
  PASSWORD VARCHAR(30),
  STAFF_CARDNO VARCHAR(30),
  FIRST_NAME VARCHAR(30),
  SURNAME VARCHAR(30),
  SECURITY_LEVEL VARCHAR(30)
);
CREATE INDEX STAFF_USERNAME ON STAFF (USERNAME);
CREATE INDEX STAFF_CARDNO ON STAFF (STAFF_CARDNO);

-- One granted right: users of SECURITY_LEVEL may use the function SECURITY_FUNCTION.
-- Not unique: a right listed twice is still one right.
CREATE TABLE SECURITY (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  SECURITY_LEVEL VARCHAR(30),
  SECURITY_FUNCTION VARCHAR(50)
);
CREATE INDEX SECURITY_LEVEL_FUNCTION ON SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION);


-- ---------------------------------------------------------------------------------------
-- Till float and shops
-- ---------------------------------------------------------------------------------------

-- The till's declared float: a single row (the one with the lowest ID); AMOUNT -1.00 means
-- no float declared since the last Z read. STAFF holds the staff ID as text.
CREATE TABLE ZREADFLOAT (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  AMOUNT NUMERIC(19,4),
  DTFLOAT TIMESTAMP,
  STAFF VARCHAR(20)
);

-- One shop. ID is the branch number that every BRANCH_ID refers to. Branch 1 orders and
-- books goods in; branch 2 holds goods waiting to go back to suppliers.
CREATE TABLE BRANCHES (
  ID INTEGER NOT NULL PRIMARY KEY,
  NAME VARCHAR(50),
  ADDRESS TEXT,
  TELEPHONE VARCHAR(30),
  VAT_NO VARCHAR(30),
  COMPANY_NAME VARCHAR(50)
);


-- ---------------------------------------------------------------------------------------
-- Sale lines. TRANSACTIONS: on a till every line it sold, on the back office the lines of
-- all tills; TRANSACTIONSZREAD: the till's lines since its last Z read; TRANSACTIONSZRBUF:
-- lines parked by the Z read. The three tables must keep identical columns in this order:
-- rows are copied between them by position. A line is identified by TRANSACTION_NO and
-- ITEM_NO, which is what the sales sync and the Z read use to skip lines already sent.
-- TRANSACTION_NO is normally 12 characters but grows when branch or till pass 99.
-- ---------------------------------------------------------------------------------------

CREATE TABLE TRANSACTIONS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TRANSACTION_NO VARCHAR(20) NOT NULL,
  BRANCH_ID INTEGER,
  POS_ID INTEGER,
  QUANTITY INTEGER,
  TOTAL_PRICE NUMERIC(19,4),
  EACH_SOLD_PRICE NUMERIC(19,4),
  RETAIL_PRICE NUMERIC(19,4),
  COST_PRICE NUMERIC(19,4),
  VAT_RATE DOUBLE PRECISION,
  NOVAT_PRICE NUMERIC(19,4),
  DISCOUNT NUMERIC(19,4),
  PLU VARCHAR(10),
  SKU VARCHAR(50),
  DESCRIPTION VARCHAR(100),
  SERIAL_NO VARCHAR(50),
  PRICE_SHIFT VARCHAR(100),
  RETURN VARCHAR(100),
  DATE DATE,
  TIME TIME,
  CASHIER INTEGER,
  ITEM_NO INTEGER NOT NULL,
  DEPT_ID INTEGER,
  SUPP_NAME VARCHAR(100),
  CAT_NAME VARCHAR(100),
  DEPT_NAME VARCHAR(100),
  BRAND_NAME VARCHAR(100),
  FULL_PLU_STRING VARCHAR(30),
  SUPPLIER_STYLE VARCHAR(50),
  COLOUR VARCHAR(50),
  SIZE VARCHAR(30)
);
CREATE UNIQUE INDEX TRANSACTIONS_LINE ON TRANSACTIONS (TRANSACTION_NO, ITEM_NO);
CREATE INDEX TRANSACTIONS_DATE ON TRANSACTIONS (DATE);
CREATE INDEX TRANSACTIONS_BRANCH_DATE ON TRANSACTIONS (BRANCH_ID, DATE);
CREATE INDEX TRANSACTIONS_PLU ON TRANSACTIONS (PLU);
CREATE INDEX TRANSACTIONS_CASHIER ON TRANSACTIONS (CASHIER);
-- The sales analysis reads its sums off this index alone, its keys in the order it groups by.
CREATE INDEX TRANSACTIONS_ANALYSIS ON TRANSACTIONS (DATE, BRANCH_ID, VAT_RATE, DEPT_ID, PLU, QUANTITY, RETAIL_PRICE,
  COST_PRICE, TOTAL_PRICE, DISCOUNT);

CREATE TABLE TRANSACTIONSZREAD (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TRANSACTION_NO VARCHAR(20) NOT NULL,
  BRANCH_ID INTEGER,
  POS_ID INTEGER,
  QUANTITY INTEGER,
  TOTAL_PRICE NUMERIC(19,4),
  EACH_SOLD_PRICE NUMERIC(19,4),
  RETAIL_PRICE NUMERIC(19,4),
  COST_PRICE NUMERIC(19,4),
  VAT_RATE DOUBLE PRECISION,
  NOVAT_PRICE NUMERIC(19,4),
  DISCOUNT NUMERIC(19,4),
  PLU VARCHAR(10),
  SKU VARCHAR(50),
  DESCRIPTION VARCHAR(100),
  SERIAL_NO VARCHAR(50),
  PRICE_SHIFT VARCHAR(100),
  RETURN VARCHAR(100),
  DATE DATE,
  TIME TIME,
  CASHIER INTEGER,
  ITEM_NO INTEGER NOT NULL,
  DEPT_ID INTEGER,
  SUPP_NAME VARCHAR(100),
  CAT_NAME VARCHAR(100),
  DEPT_NAME VARCHAR(100),
  BRAND_NAME VARCHAR(100),
  FULL_PLU_STRING VARCHAR(30),
  SUPPLIER_STYLE VARCHAR(50),
  COLOUR VARCHAR(50),
  SIZE VARCHAR(30)
);
CREATE INDEX TRANSACTIONSZREAD_LINE ON TRANSACTIONSZREAD (TRANSACTION_NO, ITEM_NO);

CREATE TABLE TRANSACTIONSZRBUF (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TRANSACTION_NO VARCHAR(20) NOT NULL,
  BRANCH_ID INTEGER,
  POS_ID INTEGER,
  QUANTITY INTEGER,
  TOTAL_PRICE NUMERIC(19,4),
  EACH_SOLD_PRICE NUMERIC(19,4),
  RETAIL_PRICE NUMERIC(19,4),
  COST_PRICE NUMERIC(19,4),
  VAT_RATE DOUBLE PRECISION,
  NOVAT_PRICE NUMERIC(19,4),
  DISCOUNT NUMERIC(19,4),
  PLU VARCHAR(10),
  SKU VARCHAR(50),
  DESCRIPTION VARCHAR(100),
  SERIAL_NO VARCHAR(50),
  PRICE_SHIFT VARCHAR(100),
  RETURN VARCHAR(100),
  DATE DATE,
  TIME TIME,
  CASHIER INTEGER,
  ITEM_NO INTEGER NOT NULL,
  DEPT_ID INTEGER,
  SUPP_NAME VARCHAR(100),
  CAT_NAME VARCHAR(100),
  DEPT_NAME VARCHAR(100),
  BRAND_NAME VARCHAR(100),
  FULL_PLU_STRING VARCHAR(30),
  SUPPLIER_STYLE VARCHAR(50),
  COLOUR VARCHAR(50),
  SIZE VARCHAR(30)
);
CREATE UNIQUE INDEX TRANSACTIONSZRBUF_LINE ON TRANSACTIONSZRBUF (TRANSACTION_NO, ITEM_NO);


-- ---------------------------------------------------------------------------------------
-- Tenders: one payment or change row of a sale (the change row first). TENDERS keeps every
-- row, TENDERSZREAD the rows since the last Z read, TENDERSZRBUF the rows parked by the Z
-- read; identical columns in this order.
-- The transaction number column is named TRANSACTION, a keyword that SQLite refuses as a
-- bare name: it is written quoted in lower case, "transaction", which both databases accept
-- (PostgreSQL folds unquoted names to lower case, SQLite ignores case). Queries must quote it
-- the same way.
-- ---------------------------------------------------------------------------------------

CREATE TABLE TENDERS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(30),
  AMOUNT NUMERIC(19,4),
  "transaction" VARCHAR(20),
  NAME VARCHAR(100),
  DATE DATE,
  TIME TIME,
  STAFF INTEGER,
  TOTAL_AMOUNT NUMERIC(19,4),
  BRANCH_ID INTEGER,
  POS_ID INTEGER
);
CREATE INDEX TENDERS_TRANSACTION ON TENDERS ("transaction");
CREATE INDEX TENDERS_DATE ON TENDERS (DATE);
CREATE INDEX TENDERS_BRANCH_DATE ON TENDERS (BRANCH_ID, DATE);

CREATE TABLE TENDERSZREAD (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(30),
  AMOUNT NUMERIC(19,4),
  "transaction" VARCHAR(20),
  NAME VARCHAR(100),
  DATE DATE,
  TIME TIME,
  STAFF INTEGER,
  TOTAL_AMOUNT NUMERIC(19,4),
  BRANCH_ID INTEGER,
  POS_ID INTEGER
);
CREATE INDEX TENDERSZREAD_TRANSACTION ON TENDERSZREAD ("transaction");

CREATE TABLE TENDERSZRBUF (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(30),
  AMOUNT NUMERIC(19,4),
  "transaction" VARCHAR(20),
  NAME VARCHAR(100),
  DATE DATE,
  TIME TIME,
  STAFF INTEGER,
  TOTAL_AMOUNT NUMERIC(19,4),
  BRANCH_ID INTEGER,
  POS_ID INTEGER
);
CREATE INDEX TENDERSZRBUF_TRANSACTION ON TENDERSZRBUF ("transaction");


-- ---------------------------------------------------------------------------------------
-- Credit notes and gift vouchers, on the back-office server only. SERIAL_NO is branch (2),
-- till (2), type digit and number (5): ten characters, more when a part outgrows its digits.
-- A note a till issues carries the sale's key: TRANSACTION_NO and TRANSACTION_ITEM, the
-- note's place among the notes that sale issues (unique together, so an issue sent again is
-- found instead of stored twice). REDEEMED_TRANSACTION_NO is the sale that redeemed it, so a
-- redemption sent again is known as the same one. Rows stored before these columns leave
-- them empty. ISSUED_POS and REDEEMED_POS are the tills (within ISSUED_BRANCH and
-- REDEEMED_BRANCH). ISSUE_KEY marks the one sale that issued the note, so a till whose sale
-- numbers start again (its database made afresh, two tills given one identity) is never
-- answered with another sale's note. REDEEMED_HELD is true while the note is marked redeemed
-- by a sale at a till that has not yet been confirmed saved: it is in use at that till.
-- ---------------------------------------------------------------------------------------

CREATE TABLE PAPERMONEY (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  SERIAL_NO VARCHAR(20) NOT NULL,
  TYPE VARCHAR(20),
  AMOUNT NUMERIC(19,4),
  ISSUED_DATE DATE,
  ISSUED_TIME TIME,
  ISSUED_BY INTEGER,
  ISSUED_BRANCH INTEGER,
  TRANSACTION_NO VARCHAR(20),
  REDEEMED BOOLEAN,
  REDEEMED_DATE DATE,
  REDEEMED_TIME TIME,
  REDEEMED_BY INTEGER,
  REDEEMED_BRANCH INTEGER,
  TRANSACTION_ITEM INTEGER,
  REDEEMED_TRANSACTION_NO VARCHAR(20),
  ISSUED_POS INTEGER,
  REDEEMED_POS INTEGER,
  ISSUE_KEY VARCHAR(40),
  REDEEMED_HELD BOOLEAN
);
CREATE UNIQUE INDEX PAPERMONEY_SERIAL_NO ON PAPERMONEY (SERIAL_NO);
CREATE INDEX PAPERMONEY_TRANSACTION_NO ON PAPERMONEY (TRANSACTION_NO);
CREATE UNIQUE INDEX PAPERMONEY_SALE_ITEM ON PAPERMONEY (TRANSACTION_NO, TRANSACTION_ITEM);

-- Credit-note and gift-voucher work of a saved sale that the back office refused, kept for
-- the back office to report and put right, on the back-office server only. KIND "ISSUE" (the
-- sale's key already names another sale's note, SERIAL_NO) or "REDEEM" (the note SERIAL_NO,
-- taken in the sale, had been redeemed by another sale: OTHER_TRANSACTION_NO at
-- OTHER_BRANCH_ID, OTHER_POS_ID). TRANSACTION_NO, BRANCH_ID, POS_ID, SALE_DATE and SALE_TIME
-- are the sale and the till whose work was refused; TRANSACTION_ITEM the note's place among
-- the sale's new notes (0 for a redemption). Unique per piece of work, so work sent again is
-- recorded once.
CREATE TABLE PAPERMONEYREFUSED (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  KIND VARCHAR(10) NOT NULL,
  TYPE VARCHAR(20) NOT NULL,
  SERIAL_NO VARCHAR(20) NOT NULL,
  AMOUNT NUMERIC(19,4),
  TRANSACTION_NO VARCHAR(20) NOT NULL,
  TRANSACTION_ITEM INTEGER NOT NULL,
  SALE_DATE DATE NOT NULL,
  SALE_TIME TIME NOT NULL,
  BRANCH_ID INTEGER NOT NULL,
  POS_ID INTEGER NOT NULL,
  STAFF INTEGER,
  OTHER_TRANSACTION_NO VARCHAR(20),
  OTHER_BRANCH_ID INTEGER,
  OTHER_POS_ID INTEGER,
  REASON VARCHAR(250),
  REFUSED_DATE DATE,
  REFUSED_TIME TIME
);
CREATE UNIQUE INDEX PAPERMONEYREFUSED_WORK ON PAPERMONEYREFUSED (KIND, TYPE, SERIAL_NO, TRANSACTION_NO, TRANSACTION_ITEM, BRANCH_ID, POS_ID, SALE_DATE, SALE_TIME);

-- The till's paper-money work still to be done on the back office, written in the same
-- transaction as the sale it belongs to and removed once done. KIND "ISSUE" (a note of AMOUNT
-- to issue for the sale TRANSACTION_NO as its ITEM_NO-th note), "REDEEM" (the tendered note
-- SERIAL_NO to mark redeemed by the sale) or "HELD" (a note marked redeemed just before its
-- sale was saved: the save turns it into REDEEM, and one left over, its sale never saved, is
-- taken back); TYPE "CREDITNOTE" or "GIFTVOUCHER". WORK_KEY marks the sale (one per sale,
-- never repeated), which the back office keeps with the notes it issues.
CREATE TABLE PAPERMONEYQUEUE (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  KIND VARCHAR(10) NOT NULL,
  TYPE VARCHAR(20) NOT NULL,
  SERIAL_NO VARCHAR(20),
  AMOUNT NUMERIC(19,4),
  TRANSACTION_NO VARCHAR(20),
  STAFF INTEGER,
  STAFF_NAME VARCHAR(40),
  QUEUED_DATE DATE,
  QUEUED_TIME TIME,
  ITEM_NO INTEGER,
  WORK_KEY VARCHAR(40)
);


-- The till's commands to the card terminal, one row each, written (and committed) before the
-- command reaches the terminal. KIND "LOGIN", "PURCHASE", "REFUND", "OFFLINE", "XREPORT",
-- "ZREPORT", "PAYMENT" (an answer to a payment the till had no record of) or "UNKNOWN" (a
-- command of an earlier version the till could not read back);
-- COMMAND the file exchange's command name; AMOUNT the card amount with the cash back
-- (negative for a refund), SALE_NO the number the sale was to be saved under. STATE "AWAITED"
-- (no answer stored: nothing more is sent meanwhile), "ANSWERED" (the answer, its receipts or
-- report stored: an approved payment until its sale is saved, a Z read's report until the Z
-- read closes its period) or "CLOSED" (CLOSED_BY says how: the sale's TRANSACTION_NO, the Z
-- number as "Z <n>", "ANSWER", "NOT SENT", "GIVEN UP", "MANAGER", "SETTLED", "REPLACED").
CREATE TABLE CARDCOMMANDS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  KIND VARCHAR(10) NOT NULL,
  COMMAND VARCHAR(20),
  AMOUNT NUMERIC(19,4),
  CASHBACK NUMERIC(19,4),
  SALE_NO VARCHAR(20),
  STATE VARCHAR(10) NOT NULL,
  SENT_AT TIMESTAMP,
  ANSWER TEXT,
  RESULT INTEGER,
  TENDER_NAME VARCHAR(40),
  MESSAGE TEXT,
  RECEIPTS TEXT,
  ANSWERED_AT TIMESTAMP,
  CLOSED_BY VARCHAR(20),
  CLOSED_AT TIMESTAMP
);
CREATE INDEX CARDCOMMANDS_STATE ON CARDCOMMANDS (STATE);

-- ---------------------------------------------------------------------------------------
-- The till's Z reads, one row each: ID is the Z number. ZRECEIPT holds the receipt text.
-- ZPENDING is 1 from the moment the Z read numbered its period and set its sales aside (one
-- transaction) until its receipt file was written and printed and the sales were offered to the
-- back office; a till stopped in between finishes that Z read at its next start.
-- ---------------------------------------------------------------------------------------

CREATE TABLE ZREADLOG (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ZBRANCHID INTEGER,
  ZPOSID INTEGER,
  ZDATETIME TIMESTAMP,
  ZRECEIPT TEXT,
  ZPENDING INTEGER
);


-- The Z read's deliveries of tenders and drawer events. On the till, ZREADSENDING is the
-- delivery under way (at most one row): its key and the highest buffered IDs it covers,
-- written before the back office is asked. On the back office, ZREADDELIVERIES records each
-- delivery in the transaction that adds its rows, so a till that lost the answer can ask
-- whether its delivery arrived and never sends those rows twice.
CREATE TABLE ZREADSENDING (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DELIVERY_KEY VARCHAR(40) NOT NULL,
  LAST_LINE_ID INTEGER,
  LAST_TENDER_ID INTEGER,
  LAST_DRAWER_ID INTEGER
);

CREATE TABLE ZREADDELIVERIES (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DELIVERY_KEY VARCHAR(40) NOT NULL,
  BRANCH_ID INTEGER,
  POS_ID INTEGER,
  DELIVERED TIMESTAMP,
  TENDER_ROWS INTEGER,
  DRAWER_ROWS INTEGER
);
CREATE UNIQUE INDEX ZREADDELIVERIES_KEY ON ZREADDELIVERIES (DELIVERY_KEY);

-- ---------------------------------------------------------------------------------------
-- Reference data
-- ---------------------------------------------------------------------------------------

-- One entry of a typed list. TYPE codes: SUPPLIER, CATEGORY, DEPARTMENT, SUBDEPARTMENT, VAT,
-- BRANDLABEL, DISCOUNT, CREDITCARD, CURRENCY and the reasons NOSALE, PAYOUT, PAYIN,
-- PRICESHIFT, RETURN. What PARENT_ID, PARENT_NAME, RATE and EXTRA hold depends on the TYPE
-- (a department: its category's ID and name, and its VAT row's ID as text in EXTRA).
-- Names are unique within their list, which the editors check before they save.
CREATE TABLE PARAMETERS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(20),
  NAME VARCHAR(100),
  PARENT_ID INTEGER,
  PARENT_NAME VARCHAR(100),
  RATE DOUBLE PRECISION,
  EXTRA VARCHAR(100)
);
CREATE INDEX PARAMETERS_TYPE_NAME ON PARAMETERS (TYPE, NAME);
CREATE INDEX PARAMETERS_TYPE_PARENT ON PARAMETERS (TYPE, PARENT_ID);

-- An address block of a supplier (PARENT_ID: the supplier's PARAMETERS ID). TYPE "SUPPLIER"
-- is the main address with markup, lead time and terms, "SUPPLIER AGENT" the agent,
-- "SUPPLIER RETURN" where goods are returned to.
CREATE TABLE ADDRESSES (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  PARENT_ID INTEGER,
  TYPE VARCHAR(20),
  HOUSE_NO_NAME VARCHAR(30),
  STREET VARCHAR(30),
  AREA VARCHAR(30),
  TOWN_CITY VARCHAR(30),
  COUNTY VARCHAR(30),
  POSTCODE VARCHAR(30),
  TELEPHONE VARCHAR(30),
  FAX VARCHAR(30),
  EMAIL VARCHAR(250),
  WEBSITE VARCHAR(30),
  MARKUP NUMERIC(15,4),
  LEADTIME INTEGER,
  TERMS TEXT,
  AGENT_FIRST_NAME VARCHAR(30),
  AGENT_SURNAME VARCHAR(30),
  AGENT_TELEPHONE VARCHAR(30),
  AGENT_FAX VARCHAR(30),
  AGENT_EMAIL VARCHAR(250)
);
CREATE INDEX ADDRESSES_PARENT_TYPE ON ADDRESSES (PARENT_ID, TYPE);

-- The company's own details: a single row (the one with the lowest ID).
CREATE TABLE COMPANY (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  COMPANY_NAME VARCHAR(30),
  COMPANY_NO VARCHAR(30),
  VAT_NO VARCHAR(30),
  OWNER VARCHAR(30),
  HOUSE_NO_NAME VARCHAR(30),
  STREET VARCHAR(30),
  AREA VARCHAR(30),
  TOWN_CITY VARCHAR(30),
  COUNTY VARCHAR(30),
  POSTCODE VARCHAR(30),
  TELEPHONE VARCHAR(30),
  FAX VARCHAR(30),
  EMAIL VARCHAR(100)
);

-- The till receipt's header and footer lines: a single row (the one with the lowest ID).
CREATE TABLE RECEIPT (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  HEADER_LINES TEXT,
  FOOTER_LINES TEXT
);

-- Customers: part of the schema; no program of the system reads or writes them yet.
CREATE TABLE CUSTOMERS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  FIRST_NAME VARCHAR(30),
  SURNAME VARCHAR(30),
  HOUSE_NO_NAME VARCHAR(30),
  STREET VARCHAR(30),
  AREA VARCHAR(30),
  TOWN_CITY VARCHAR(30),
  COUNTY VARCHAR(30),
  POSTCODE VARCHAR(30),
  TELEPHONE VARCHAR(30),
  EMAIL VARCHAR(250),
  DATE_CREATED DATE,
  NOTES TEXT
);
CREATE INDEX CUSTOMERS_SURNAME ON CUSTOMERS (SURNAME, FIRST_NAME);


-- ---------------------------------------------------------------------------------------
-- Products and stock
-- ---------------------------------------------------------------------------------------

-- One product, keyed by its ten-digit PLU (eight-digit root, the style, and two digits).
-- ID numbers new PLUs: a new product's root is the ID of the row with the highest PLU plus
-- one. The *_NAME columns are copies of the PARAMETERS names beside their IDs.
CREATE TABLE PRODUCTS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  PLU VARCHAR(10) NOT NULL,
  ROOT_PLU VARCHAR(8),
  DESCRIPTION VARCHAR(100),
  SKU VARCHAR(50),
  SERIAL_NO VARCHAR(50),
  EXTERNAL_BARCODE VARCHAR(50),
  SUPPLIER_ID INTEGER,
  SUPPLIER_NAME VARCHAR(100),
  CATEGORY_ID INTEGER,
  CATEGORY_NAME VARCHAR(100),
  DEPARTMENT_ID INTEGER,
  DEPARTMENT_NAME VARCHAR(100),
  BRANDLABEL_ID INTEGER,
  BRANDLABEL_NAME VARCHAR(100),
  VAT_ID INTEGER,
  VAT_NAME VARCHAR(100),
  VAT_RATE NUMERIC(9,4),
  CURRENT_COST_PRICE NUMERIC(19,4),
  MARKUP NUMERIC(15,4),
  RETAIL_PRICE NUMERIC(19,4),
  DATE_CREATED DATE,
  DATE_LASTDEL DATE,
  IMAGE_FILENAME VARCHAR(100),
  ECOM_FLAG BOOLEAN,
  COMMENTS TEXT,
  POS_COMMENTS TEXT,
  PROMOTION_FLAG BOOLEAN,
  PROMOTION_DISCOUNT NUMERIC(9,4),
  PROMOTION_REF VARCHAR(100),
  PROMOTION_START TIMESTAMP,
  PROMOTION_END TIMESTAMP,
  STYLE VARCHAR(50),
  COLOUR_ID INTEGER,
  COLOUR_NAME VARCHAR(50),
  COLOUR_VALUE INTEGER,
  SIZE_NAME VARCHAR(30),
  SIZE_OFFSET INTEGER,
  SEASON_ID INTEGER,
  SEASON_NAME VARCHAR(50)
);
CREATE UNIQUE INDEX PRODUCTS_PLU ON PRODUCTS (PLU);
CREATE INDEX PRODUCTS_ROOT_PLU ON PRODUCTS (ROOT_PLU);
CREATE INDEX PRODUCTS_EXTERNAL_BARCODE ON PRODUCTS (EXTERNAL_BARCODE);
CREATE INDEX PRODUCTS_SUPPLIER_ID ON PRODUCTS (SUPPLIER_ID);
CREATE INDEX PRODUCTS_DEPARTMENT_ID ON PRODUCTS (DEPARTMENT_ID);
-- The aged-items report: one supplier's products created over a range of dates.
CREATE INDEX PRODUCTS_SUPPLIER_CREATED ON PRODUCTS (SUPPLIER_ID, DATE_CREATED);

-- An alternative supplier of a product.
CREATE TABLE PRODUCTSUPPLIERS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  PLU VARCHAR(10) NOT NULL,
  SUPPLIER_ID INTEGER NOT NULL
);
CREATE UNIQUE INDEX PRODUCTSUPPLIERS_LINK ON PRODUCTSUPPLIERS (PLU, SUPPLIER_ID);

-- The figures of one product at one branch, one row per PLU and branch, created on demand.
-- An empty figure counts as 0; BSRETAIL_PRICE counts only when above 0.
CREATE TABLE BRANCHSTOCK (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  PLU VARCHAR(10) NOT NULL,
  ROOT_PLU VARCHAR(8),
  BRANCH_ID INTEGER NOT NULL,
  BRANCH_NAME VARCHAR(50),
  STOCK_QUANTITY INTEGER,
  MIN_STOCK_QUANTITY INTEGER,
  MAX_STOCK_QUANTITY INTEGER,
  REORDER_QUANTITY NUMERIC(15,4),
  BARCODES_QUANTITY INTEGER,
  BSRETAIL_PRICE NUMERIC(19,4)
);
CREATE UNIQUE INDEX BRANCHSTOCK_PLU_BRANCH ON BRANCHSTOCK (PLU, BRANCH_ID);
CREATE INDEX BRANCHSTOCK_BRANCH ON BRANCHSTOCK (BRANCH_ID);
CREATE INDEX BRANCHSTOCK_ROOT_PLU ON BRANCHSTOCK (ROOT_PLU);


-- ---------------------------------------------------------------------------------------
-- Purchasing
-- ---------------------------------------------------------------------------------------

-- One product line of a purchase order; the lines of an order share NO. COST and RETAIL are
-- line totals. SUPPLIER is the supplier's PARAMETERS ID, STAFF who last saved the order.
CREATE TABLE ORDERS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  NO VARCHAR(30),
  REF VARCHAR(30),
  DATE DATE,
  TIME TIME,
  STAFF INTEGER,
  REASON VARCHAR(250),
  PLU VARCHAR(10),
  QTY INTEGER,
  COST NUMERIC(19,4),
  RETAIL NUMERIC(19,4),
  SUPPLIER INTEGER,
  DELIVERY INTEGER,
  DELIVERY_DATE DATE,
  STATUS VARCHAR(20),
  START_DATE DATE,
  END_DATE DATE,
  BOOKEDIN_DATE DATE
);
CREATE INDEX ORDERS_NO_PLU ON ORDERS (NO, PLU);
CREATE INDEX ORDERS_PLU ON ORDERS (PLU);
CREATE INDEX ORDERS_SUPPLIER ON ORDERS (SUPPLIER);
CREATE INDEX ORDERS_DATE ON ORDERS (DATE);
-- The orders-by-supplier report: one supplier's orders over a range of dates.
CREATE INDEX ORDERS_SUPPLIER_DATE ON ORDERS (SUPPLIER, DATE);

-- One product line of a return to a supplier; the lines of a return share NO. SOURCE is the
-- branch the goods came from; STATUS is empty until the goods go back to stock, then 1.
CREATE TABLE RETURNS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  NO VARCHAR(30),
  REF VARCHAR(30),
  DATE DATE,
  TIME TIME,
  STAFF INTEGER,
  REASON VARCHAR(250),
  PLU VARCHAR(10),
  QTY INTEGER,
  COST NUMERIC(19,4),
  RETAIL NUMERIC(19,4),
  SUPPLIER INTEGER,
  SOURCE INTEGER,
  INV_DATE DATE,
  STATUS INTEGER
);
CREATE INDEX RETURNS_NO ON RETURNS (NO);
CREATE INDEX RETURNS_PLU ON RETURNS (PLU);
CREATE INDEX RETURNS_SUPPLIER ON RETURNS (SUPPLIER);
