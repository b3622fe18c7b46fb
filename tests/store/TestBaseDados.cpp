#include "BaseDados.h"
#include "ConjuntoRegistos.h"
#include "Dados.h"
#include "Danos.h"
#include "LerFicheiro.h"
#include "Mascara.h"
#include "PastaTeste.h"
#include "Permissoes.h"
#include "ProcessoFilho.h"
#include "Reserva.h"
#include "Verificacao.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Runs `sqls` in order on Quotas.Dad through a connection of its own, as another program would,
// then `durante` while that connection is still open.
void Executar(const QStringList &sqls, const std::function<void()> &durante = {}) {
  {
    auto db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"outro programa"_s);
    db.setDatabaseName(u"Quotas.Dad"_s);
    QVERIFY(db.open());
    QSqlQuery q(db);
    for (const QString &sql : sqls)
      QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    if (durante)
      durante();
  }
  QSqlDatabase::removeDatabase(u"outro programa"_s);
}

void Escrever(const QString &ficheiro, const QByteArray &conteúdo) {
  QFile f(ficheiro);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(conteúdo), conteúdo.size());
}

template <class F> std::optional<ErroBaseDados> Erro(F &&f) {
  try {
    f();
  } catch (const ErroBaseDados &e) {
    return e;
  }
  return std::nullopt;
}

// Three members with the twelve months of 2025 each, written by another program.
void Povoar() {
  Executar(
      {u"INSERT INTO \"Sócios\" (\"Número\", \"Nome\") VALUES (1, 'Sócia Um'), "
       u"(2, 'Sócia Dois'), (3, 'Sócia Três')"_s,
       u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 36) "
       u"INSERT INTO \"Quotizações\" (\"SócMês\", \"QuotaEuro\", \"Recibo\") "
       u"SELECT printf('%06d2025%02d', (i - 1) / 12 + 1, (i - 1) % 12 + 1), 125000, i FROM n"_s});
}

// The dues rows of member 2 as a list reads them (through the index) and as the table holds them.
std::pair<qint64, qint64> QuotasDoSócio2() {
  const auto pelaChave = Consultar(u"SELECT count(*) FROM \"Quotizações\" WHERE \"SócMês\" >= "_s
                                   u"'000002' AND \"SócMês\" < '000003'"_s);
  const auto pelaTabela = Consultar(u"SELECT count(*) FROM \"Quotizações\" NOT INDEXED WHERE "_s
                                    u"\"Recibo\" BETWEEN 13 AND 24"_s);
  return {pelaChave.value(0).value(0).toLongLong(), pelaTabela.value(0).value(0).toLongLong()};
}

} // namespace

class TestBaseDados : public QObject {
  Q_OBJECT

  std::optional<PastaTeste> pasta; // holding a new Quotas.Dad

private slots:
  void init() {
    pasta.emplace();
    BaseDados::Criar(u"Quotas.Dad"_s);
  }
  void cleanup() { pasta.reset(); }

  // Names, addresses and tax numbers are for the owner's eyes: the data file, its lock and its
  // journal, and the folders made for them, are created unreadable to other accounts under the
  // usual mask 022. A folder that was there keeps the rights it had. The process's mask, the
  // second line behind each creation, leaves other accounts nothing.
  void ficheirosNovosSaoSoDoDono() {
#ifndef AGREMIA_PERMISSOES_POSIX
    QSKIP("este sistema não tem permissões POSIX");
#else
    MáscaraComum máscara; // and put back as it was when the test ends
    QVERIFY(QDir().mkdir(u"partilhada"_s) && MudarPermissões(u"partilhada"_s, 0755));
    QVERIFY(CriarPastaDoDono(u"partilhada/dados/Impressões"_s));
    QVERIFY(CriarPastaDoDono(u"partilhada/dados"_s)); // there already: nothing to do
    const QString dados = u"partilhada/dados/Quotas.Dad"_s;
    BaseDados::Criar(dados);
    BaseDados bd;
    bd.Abrir(dados);
    BaseDados::Transacção t(bd);
    bd.Executar(u"INSERT INTO Tabelas (Tipo, Designação) VALUES ('C', 'x')"_s, {}, u"teste"_s);
    QStringList vistas;
    for (const QString &f :
         {u"partilhada"_s, u"partilhada/dados"_s, u"partilhada/dados/Impressões"_s, dados,
          dados + u"-journal"_s, ReservaFicheiro::NomeMarca(dados)})
      vistas << Permissões(f);
    QCOMPARE(vistas, (QStringList{u"755"_s, u"700"_s, u"700"_s, u"600"_s, u"600"_s, u"600"_s}));
    t.Confirmar();
    ReservarFicheirosAoDono();
    QFile f(u"qualquer"_s);
    QVERIFY(f.open(QIODevice::WriteOnly) && QDir().mkdir(u"pasta"_s));
    QCOMPARE(Permissões(u"qualquer"_s) + u' ' + Permissões(u"pasta"_s), u"600 700"_s);
#endif
  }

  void naoRecriaNemAlteraUmFicheiroQueExiste() {
    const QByteArray antes = PastaTeste::Conteúdo(u"Quotas.Dad"_s);
    const auto e = Erro([] { BaseDados::Criar(u"Quotas.Dad"_s); });
    QVERIFY(e && e->Causa() == CausaErro::JáExiste);
    // Opening and closing, as a second start does, writes nothing either.
    AbrirDados(u"Quotas.Dad"_s);
    FecharDados();
    QCOMPARE(PastaTeste::Conteúdo(u"Quotas.Dad"_s), antes);
    // Nor is one made where the folder is missing, and the message says which file.
    const auto semPasta =
        Erro([&] { BaseDados::Criar(pasta->Caminho(u"nao/existe/Quotas.Dad"_s)); });
    QVERIFY(semPasta && semPasta->Causa() == CausaErro::SemAcesso);
    QVERIFY(semPasta->Mensagem().contains(u"Quotas.Dad"_s));
  }

  // Foreign files are refused and left exactly as they were; a missing file is not created.
  // The engine's English goes to the box's details; the message says the cause in Portuguese.
  void recusasDizemACausaEmPortugues() {
    const std::tuple<QByteArray, CausaErro, QString, QString> casos[] = {
        {QByteArray(2048, 'x'), CausaErro::NãoÉBaseDados, u"não é uma base de dados"_s,
         u"not a database"_s},
        {QByteArray(), CausaErro::NãoÉBaseDados, u"está vazio"_s, u"0 bytes"_s},
        {"sqlite", CausaErro::FicheiroEstranho, {}, {}}, // another program's database
        {"-", CausaErro::FicheiroInexistente, {}, {}},
        {"leitura", CausaErro::SóLeitura, u"só permite leitura"_s, u"readonly database"_s},
        {"duplicado", CausaErro::Duplicado, u"mesma chave"_s, u"UNIQUE constraint failed"_s}};
    for (const auto &[conteudo, causa, motivo, motor] : casos) {
      PastaTeste caso; // a folder of its own
      const bool nosso = conteudo == "leitura" || conteudo == "duplicado";
      if (nosso) {
        BaseDados::Criar(u"Quotas.Dad"_s);
      } else if (conteudo == "sqlite") {
        Executar(
            {u"CREATE TABLE Clientes (Nome TEXT)"_s, u"CREATE TABLE \"Sócios\" (Nome TEXT)"_s});
      } else if (conteudo != "-") {
        Escrever(u"Quotas.Dad"_s, conteudo);
      }
      const QByteArray antes = PastaTeste::Conteúdo(u"Quotas.Dad"_s);
      BaseDados bd;
      const auto e = Erro([&] {
        if (!nosso)
          AbrirDados(u"Quotas.Dad"_s);
        bd.Abrir(u"Quotas.Dad"_s);
        const QString inserir = u"INSERT INTO Sócios (Número, Nome) VALUES (1, 'Silva')"_s;
        bd.Executar(conteudo == "leitura" ? u"PRAGMA query_only=1"_s : inserir, {}, u"teste"_s);
        bd.Executar(inserir, {}, u"Gravar"_s);
      });
      QVERIFY(e && e->Causa() == causa);
      const QString m = e->Mensagem();
      QVERIFY2(m.contains(motivo) && m.contains(u"Quotas.Dad"_s) &&
                   (motor.isEmpty() || !m.contains(motor, Qt::CaseInsensitive)),
               qPrintable(m));
      QVERIFY2(e->Detalhes().contains(motor, Qt::CaseInsensitive), qPrintable(e->Detalhes()));
      if (conteudo == "-")
        QVERIFY(!QFile::exists(u"Quotas.Dad"_s));
      else if (!nosso)
        QCOMPARE(PastaTeste::Conteúdo(u"Quotas.Dad"_s), antes);
    }
  }

  // A write lock held elsewhere fails with a clear cause and keeps the edit; saves are atomic.
  void bloqueioETransaccoes() {
    BaseDados bd;
    bd.DefinirEspera(50);
    bd.Abrir(u"Quotas.Dad"_s);
    ConjuntoRegistos sócios(bd, Consulta{u"Sócios"_s, {}, {Ordem{u"Número"_s}}});
    const auto acrescentar = [&](int número) {
      sócios.AdicionarNovo();
      sócios.DefinirCampo(u"Número", número);
      sócios.Actualizar();
    };
    Executar({u"BEGIN EXCLUSIVE"_s}, [&] {
      const auto e = Erro([&] { acrescentar(1); });
      QVERIFY(e && e->Causa() == CausaErro::EmUso);
      QVERIFY(e->Mensagem().contains(u"outro programa"_s));
    });
    sócios.Actualizar();

    // A save that fails halfway leaves nothing, and the recordsets forget the rows it added.
    const auto e = Erro([&] {
      BaseDados::Transacção t(bd);
      acrescentar(2);
      acrescentar(1); // duplicate number: refused by the unique index
      t.Confirmar();
    });
    QVERIFY(e && e->Causa() == CausaErro::Duplicado);
    QCOMPARE(sócios.NúmeroRegistos(), qint64(1));

    // An inner transaction rolled back leaves the outer one's work, which then commits.
    {
      BaseDados::Transacção exterior(bd);
      acrescentar(3);
      {
        BaseDados::Transacção interior(bd);
        acrescentar(4);
      }
      exterior.Confirmar();
    }
    QCOMPARE(Coluna(u"SELECT Número FROM Sócios ORDER BY 1"_s), (QStringList{u"1"_s, u"3"_s}));
  }

  // Rollback journal and synchronous=EXTRA, even for a file another tool had switched to WAL.
  void abreComDiarioClassicoESincronizacaoCompleta() {
    Executar(
        {u"PRAGMA journal_mode=WAL"_s, u"INSERT INTO Sócios (Número, Nome) VALUES (7, 'Silva')"_s});
    BaseDados bd;
    bd.Abrir(u"Quotas.Dad"_s);
    QSqlQuery q = bd.Executar(u"PRAGMA synchronous"_s, {}, u"teste"_s);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 3); // EXTRA
    q.finish();
    bd.Executar(u"INSERT INTO Sócios (Número, Nome) VALUES (8, 'Sousa')"_s, {}, u"teste"_s);
    bd.Fechar();
    // The header says which journal the file uses: 1 for the rollback journal, 2 for WAL.
    QCOMPARE(PastaTeste::Conteúdo(u"Quotas.Dad"_s).mid(18, 2), QByteArray("\1\1"));
    QCOMPARE(Coluna(u"SELECT Número FROM Sócios ORDER BY 1"_s), (QStringList{u"7"_s, u"8"_s}));
  }

  // The check made when the program opens its file. A changed key in an index (the dues key,
  // a name) leaves every page well formed, so the engine's quick check passes it, while a
  // member's dues list read through that index comes up short: only comparing each index with
  // its table finds it. A damaged page is found too. The check never writes the file.
  void verificacaoAoAbrirEncontraODano_data() {
    QTest::addColumn<QString>("dano");
    QTest::addColumn<QString>("achado");
    QTest::newRow("nenhum") << QString() << QString();
    QTest::newRow("chave das quotas") << u"quotas"_s << u"índice Quotas"_s;
    QTest::newRow("nome") << u"nome"_s << u"índice Nomes"_s;
    QTest::newRow("página") << u"página"_s << QString();
    // A file written after its check began is checked again when the check is waited for.
    QTest::newRow("quotas, depois de começar") << u"quotas tarde"_s << u"índice Quotas"_s;
  }
  void verificacaoAoAbrirEncontraODano() {
    QFETCH(QString, dano);
    QFETCH(QString, achado);
    Povoar();
    std::optional<VerificaçãoAbertura> verificação;
    if (dano.endsWith(u"tarde"_s)) {
      verificação.emplace(u"Quotas.Dad"_s);
      QTest::qWait(300); // the check of so small a file is long over
    }
    if (dano.startsWith(u"quotas"_s)) {
      AlterarChaveNoÍndice(u"Quotas.Dad"_s, "000002202506", "000009202506");
      // Read back through a connection of its own: the damage is real, and of the kind the
      // engine's own quick check does not see.
      const auto [pelaChave, pelaTabela] = QuotasDoSócio2();
      QVERIFY2(pelaChave < 12, qPrintable(QString::number(pelaChave)));
      QCOMPARE(pelaTabela, 12);
      QCOMPARE(Coluna(u"PRAGMA quick_check"_s), QStringList{u"ok"_s});
      QFile f(u"Quotas.Dad"_s);
      QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                                            QFileDevice::FileModificationTime));
    } else if (dano == u"nome"_s) {
      AlterarChaveNoÍndice(u"Quotas.Dad"_s, "Sócia Dois", "Sócia Deis");
      QCOMPARE(Coluna(u"PRAGMA quick_check"_s), QStringList{u"ok"_s});
    } else if (dano == u"página"_s) {
      EstragarPáginaDeLinhas(u"Quotas.Dad"_s);
    } else {
      QCOMPARE(QuotasDoSócio2(), (std::pair<qint64, qint64>(12, 12)));
    }
    const QByteArray antes = PastaTeste::Conteúdo(u"Quotas.Dad"_s);
    const QStringList problemas = ProblemasDoFicheiro(u"Quotas.Dad"_s);
    QCOMPARE(problemas.isEmpty(), dano.isEmpty());
    QVERIFY2(problemas.join(u'|').contains(achado), qPrintable(problemas.join(u'|')));

    // The program's opening check, started ahead and waited for: a damaged page at once, the
    // indexes once their comparison is over.
    if (!verificação)
      verificação.emplace(u"Quotas.Dad"_s);
    const auto e = Erro([&] {
      verificação->Confirmar();
      QVERIFY(dano != u"página"_s);
      verificação->ConfirmarResto();
    });
    QCOMPARE(bool(e), !dano.isEmpty());
    if (e) {
      QCOMPARE(e->Causa(), CausaErro::Danificado);
      QVERIFY2(e->Mensagem().contains(u"Quotas.Dad"_s), qPrintable(e->Mensagem()));
    }
    QCOMPARE(PastaTeste::Conteúdo(u"Quotas.Dad"_s), antes);
  }

  // A check may outlast the start-up window (a file of hundreds of megabytes): the opening
  // then goes ahead on what is over, and what the late check finds comes when it ends. A check
  // still running then stands still until the first window is up, so that the user does not
  // wait for both, and then goes on to its end.
  void verificacaoQueAcabaDepois_data() {
    QTest::addColumn<int>("tardia"); // which check is late, the damage of its kind; 2: both, none
    QTest::newRow("comparação dos índices") << 0;
    QTest::newRow("estrutura") << 1;
    QTest::newRow("ambas, sem dano") << 2;
  }
  void verificacaoQueAcabaDepois() {
    QFETCH(int, tardia);
    Povoar();
    if (tardia == 2) {
      Executar({u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                u"INSERT INTO \"Quotizações\" (\"SócMês\", \"QuotaEuro\") "
                u"SELECT printf('%06d202601', 1000 + i), 10000 FROM n"_s});
    } else if (tardia == 1) {
      // Damage that only the structure check sees: pages given back by a delete, spoilt.
      Executar({u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                u"INSERT INTO \"Sócios\" (\"Número\", \"Nome\", \"Observações\") "
                u"SELECT 100 + i, 'Apagado', hex(zeroblob(2000)) FROM n"_s,
                u"DELETE FROM \"Sócios\" WHERE \"Número\" > 100"_s});
      EstragarListaLivre(u"Quotas.Dad"_s);
      QVERIFY(Coluna(u"PRAGMA quick_check"_s) != QStringList{u"ok"_s});
    } else {
      AlterarChaveNoÍndice(u"Quotas.Dad"_s, "000002202506", "000009202506");
    }
    QSemaphore retida;
    InstalarAntesDeVerificar([&retida, tardia](bool estrutura) {
      if (tardia == 2 || int(estrutura) == tardia)
        retida.acquire();
    });
    std::optional<ErroBaseDados> antes, depois;
    bool terminadaAntes = true, paradaNaAbertura = false;
    {
      VerificaçãoAbertura verificação(u"Quotas.Dad"_s);
      antes = Erro([&] { verificação.Confirmar(); });
      terminadaAntes = verificação.Terminada();
      retida.release(2);
      if (tardia == 2) {
        QTest::qWait(400); // far longer than the checks of these rows take
        paradaNaAbertura = !verificação.Terminada();
        verificação.Prosseguir();
      }
      depois = Erro([&] { verificação.ConfirmarResto(); });
      QVERIFY(verificação.Terminada());
    }
    InstalarAntesDeVerificar({});
    QVERIFY2(!antes, antes ? qPrintable(antes->Mensagem()) : "");
    QVERIFY(!terminadaAntes && (tardia != 2 || paradaNaAbertura));
    QCOMPARE(bool(depois), tardia != 2);
    if (depois)
      QCOMPARE(depois->Causa(), CausaErro::Danificado);
    if (tardia == 0)
      QVERIFY2(depois->Detalhes().contains(u"Quotas"_s), qPrintable(depois->Detalhes()));
  }

  // A mark whose owner cannot be read (garbage, empty, a folder, unreadable) is not "another
  // program": when no running program holds it, it is taken over; when that cannot be told,
  // the message says the mark is damaged and names it. Either way the data file is untouched.
  void marcaIlegivelTomadaSeNinguemATem_data() {
    QTest::addColumn<QString>("marca");
    QTest::addColumn<bool>("tomada");
    QTest::newRow("lixo") << u"lixo"_s << true;
    QTest::newRow("vazia") << u"vazia"_s << true;
    QTest::newRow("pasta vazia") << u"pasta"_s << true;
    QTest::newRow("pasta com ficheiros") << u"pasta cheia"_s << false;
#ifdef Q_OS_UNIX
    // Only an account that reads every file can look inside it and see that nobody holds it.
    QTest::newRow("ilegível") << u"ilegível"_s << (geteuid() == 0);
#endif
  }
  void marcaIlegivelTomadaSeNinguemATem() {
    QFETCH(QString, marca);
    QFETCH(bool, tomada);
    const QString nome = ReservaFicheiro::NomeMarca(u"Quotas.Dad"_s);
    if (marca.startsWith(u"pasta"_s)) {
      QVERIFY(QDir().mkpath(nome));
      if (marca == u"pasta cheia"_s)
        Escrever(nome + u"/notas.txt"_s, {});
    } else {
      Escrever(nome, marca == u"vazia"_s ? QByteArray() : "\x01\x02 não é uma marca\n\xff\xfe");
      if (marca == u"ilegível"_s)
        QVERIFY(QFile(nome).setPermissions({}));
    }
    const QByteArray antes = PastaTeste::Conteúdo(u"Quotas.Dad"_s);
    BaseDados bd;
    const auto e = Erro([&] { bd.Abrir(u"Quotas.Dad"_s); });
    if (tomada) {
      QVERIFY2(!e, e ? qPrintable(e->Mensagem()) : "");
      qint64 pid = 0;
      QVERIFY(QLockFile(nome).getLockInfo(&pid, nullptr, nullptr));
      QCOMPARE(pid, QCoreApplication::applicationPid());
      bd.Fechar();
      QVERIFY(!QFileInfo::exists(nome));
    } else {
      QVERIFY(e);
      QCOMPARE(e->Causa(), CausaErro::MarcaDanificada);
      const QString m = e->Mensagem();
      QVERIFY2(m.contains(u"Quotas.Dad.lock"_s) && m.contains(u"danificada"_s) &&
                   !m.contains(u"outro programa"_s),
               qPrintable(m));
      QVERIFY(QFileInfo::exists(nome));
      QVERIFY(!bd.Aberta());
    }
    QCOMPARE(PastaTeste::Conteúdo(u"Quotas.Dad"_s), antes);
    QFile(nome).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }

  // On a full disk the mark cannot be written: the file is refused, as nothing would tell
  // another program that it is in use, and nothing is left behind.
  void discoCheioRecusaSemMarca() {
#ifndef AGREMIA_PROCESSO_FILHO
    QSKIP("precisa de fork() e setrlimit()");
#else
    const QByteArray antes = PastaTeste::Conteúdo(u"Quotas.Dad"_s);
    const QString resposta = QString::fromUtf8(ExecutarComLimite(0, [] {
      BaseDados bd;
      try {
        bd.Abrir(u"Quotas.Dad"_s);
        return QByteArray("aberto sem marca");
      } catch (const ErroBaseDados &e) {
        return QByteArray(QByteArray::number(int(e.Causa())) + ' ' + e.Mensagem().toUtf8());
      }
    }));
    QVERIFY2(resposta.startsWith(QString::number(int(CausaErro::MarcaImpossível)) + u' ') &&
                 resposta.contains(u"Quotas.Dad.lock"_s) && resposta.contains(u"cheio"_s),
             qPrintable(resposta));
    QVERIFY(!QFileInfo::exists(ReservaFicheiro::NomeMarca(u"Quotas.Dad"_s)));
    QCOMPARE(PastaTeste::Conteúdo(u"Quotas.Dad"_s), antes);
#endif
  }

  // A lock file marks the open file: shared in-process, gone with the last to close. A program
  // that ends without closing leaves its mark, which is no obstacle; a mark spoilt while its
  // program runs is still that program's: the file is not taken from it, and the message
  // names the mark.
  void ficheiroAbertoFicaMarcado() {
#ifndef AGREMIA_PROCESSO_FILHO
    QSKIP("precisa de fork()");
#else
    const QString marca = ReservaFicheiro::NomeMarca(u"Quotas.Dad"_s);
    {
      BaseDados bd, outra;
      bd.Abrir(u"Quotas.Dad"_s);
      outra.Abrir(u"Quotas.Dad"_s);
      bd.Fechar();
      QVERIFY(QFile::exists(marca));
    }
    QVERIFY(!QFile::exists(marca));
    auto doFilho = std::make_shared<BaseDados>(); // the child's own copy, once forked
    {
      ProcessoFilho falhou([doFilho] { doFilho->Abrir(u"Quotas.Dad"_s); }, {}, false);
      QVERIFY(falhou.Correu());
      BaseDados bd;
      bd.Abrir(u"Quotas.Dad"_s);
      QVERIFY(bd.Aberta());
    }
    ProcessoFilho programa([doFilho] { doFilho->Abrir(u"Quotas.Dad"_s); },
                           [doFilho] { doFilho->Fechar(); });
    QVERIFY(programa.Correu());
    Escrever(marca, "lixo"); // the same file, overwritten in place
    BaseDados bd;
    const auto e = Erro([&] { bd.Abrir(u"Quotas.Dad"_s); });
    QVERIFY(e && e->Causa() == CausaErro::AbertoNoutroPrograma);
    QVERIFY2(e->Mensagem().contains(u"Quotas.Dad.lock"_s), qPrintable(e->Mensagem()));
    QCOMPARE(PastaTeste::Conteúdo(marca), QByteArray("lixo"));
#endif
  }

  // A server's connection string, shown in messages, never shows a password given in it.
  void ligacaoSemSenha_data() {
    QTest::addColumn<QString>("ligação");
    QTest::addColumn<QString>("mostrada"); // none: as it is
    QTest::newRow("sem senha") << u"host=srv dbname=agremia user=tesoureiro"_s << QString();
    QTest::newRow("serviço") << u"service=agremia"_s << QString();
    QTest::newRow("senha no meio")
        << u"host=srv password=segredo dbname=agremia"_s << u"host=srv dbname=agremia"_s;
    QTest::newRow("senha entre plicas com espaço")
        << u"password = 'um \\' segredo' dbname=agremia"_s << u"dbname=agremia"_s;
    QTest::newRow("senha no fim") << u"dbname=agremia password=segredo"_s << u"dbname=agremia"_s;
    QTest::newRow("URI") << u"postgresql://tesoureiro:segredo@srv/agremia"_s
                         << u"postgresql://tesoureiro@srv/agremia"_s;
    QTest::newRow("URI, senha nos parâmetros")
        << u"postgresql://srv/agremia?password=se%20gredo&sslmode=require"_s
        << u"postgresql://srv/agremia?sslmode=require"_s;
    QTest::newRow("URI, senha no último parâmetro")
        << u"postgresql://srv/agremia?sslmode=require&password=segredo"_s
        << u"postgresql://srv/agremia?sslmode=require"_s;
    QTest::newRow("URI, só a senha")
        << u"postgresql://srv/agremia?password=segredo"_s << u"postgresql://srv/agremia"_s;
    QTest::newRow("passfile não é senha")
        << u"passfile=/home/a/.pgpass dbname=agremia"_s << QString();
  }
  void ligacaoSemSenha() {
    QFETCH(QString, ligação);
    QFETCH(QString, mostrada);
    QCOMPARE(BaseDados::LigaçãoParaMostrar(ligação), mostrada.isEmpty() ? ligação : mostrada);
  }
};

QTEST_GUILESS_MAIN(TestBaseDados)
#include "TestBaseDados.moc"
