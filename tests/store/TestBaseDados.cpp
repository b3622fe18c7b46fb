#include "ArmazemLigacao.h"
#include "BaseDados.h"
#include "ConjuntoRegistos.h"
#include "Dados.h"
#include "Danos.h"
#include "ErroEsperado.h"
#include "LerFicheiro.h"
#include "Mascara.h"
#include "PastaTeste.h"
#include "Permissoes.h"
#include "ProcessoFilho.h"
#include "Reserva.h"
#include "Verificacao.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QtTest>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Runs `sqls` on Quotas.Dad on a connection of its own, then `durante` while it is open.
void Executar(const QStringList &sqls, const std::function<void()> &durante = {}) {
  NoutraLigação(u"QSQLITE"_s, u"Quotas.Dad"_s, [&](QSqlQuery &q) {
    for (const QString &sql : sqls)
      QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    if (durante)
      durante();
  });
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

  // New data files, locks, journals and their folders are the owner's alone under mask 022.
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
    EsperarErro([] { BaseDados::Criar(u"Quotas.Dad"_s); }, CausaErro::JáExiste);
    // Opening and closing, as a second start does, writes nothing either.
    AbrirDados(u"Quotas.Dad"_s);
    FecharDados();
    QCOMPARE(PastaTeste::Conteúdo(u"Quotas.Dad"_s), antes);
    // Nor is one made where the folder is missing, and the message says which file.
    EsperarErro([&] { BaseDados::Criar(pasta->Caminho(u"nao/existe/Quotas.Dad"_s)); },
                CausaErro::SemAcesso, {u"Quotas.Dad"_s});
  }

  // Foreign files refused and left as they were; the engine's English only in the details.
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
        EscreverBytes(u"Quotas.Dad"_s, conteudo);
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
      EsperarErro([&] { acrescentar(1); }, CausaErro::EmUso, {u"outro programa"_s});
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

  // The opening check finds index keys the quick check passes and damaged pages; writes nothing.
  void verificacaoAoAbrirEncontraODano_data() {
    QTest::addColumn<QString>("dano");
    QTest::addColumn<QString>("achado");
    QTest::newRow("nenhum") << QString() << QString();
    QTest::newRow("nome") << u"nome"_s << u"índice Nomes"_s;
    QTest::newRow("página") << u"página"_s << QString();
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
      QCOMPARE(Coluna(u"PRAGMA quick_check"_s), QStringList{u"ok"_s}); // unseen by the engine
      QFile f(u"Quotas.Dad"_s);
      QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                                            QFileDevice::FileModificationTime));
    } else if (dano == u"nome"_s) {
      AlterarChaveNoÍndice(u"Quotas.Dad"_s, "Sócia Dois", "Sócia Deis");
    } else if (dano == u"página"_s) {
      EstragarPáginaDeLinhas(u"Quotas.Dad"_s);
    }
    const QByteArray antes = PastaTeste::Conteúdo(u"Quotas.Dad"_s);
    const QStringList problemas = ProblemasDoFicheiro(u"Quotas.Dad"_s);
    QCOMPARE(problemas.isEmpty(), dano.isEmpty());
    QVERIFY2(problemas.join(u'|').contains(achado), qPrintable(problemas.join(u'|')));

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

  // A check outlasting the start-up window lets the opening go on and reports when it ends.
  void verificacaoQueAcabaDepois() {
    for (const bool estrutura : {false, true}) {
      PastaTeste caso;
      BaseDados::Criar(u"Quotas.Dad"_s);
      Povoar();
      if (estrutura) { // pages given back by a delete, spoilt: only the structure check sees it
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
      InstalarAntesDeVerificar([&retida, estrutura](bool qual) {
        if (qual == estrutura)
          retida.acquire();
      });
      auto esquecer = qScopeGuard([] { InstalarAntesDeVerificar({}); });
      VerificaçãoAbertura verificação(u"Quotas.Dad"_s);
      const auto antes = Erro([&] { verificação.Confirmar(); });
      QVERIFY2(!antes, antes ? qPrintable(antes->Mensagem()) : "");
      QVERIFY(!verificação.Terminada());
      retida.release(2);
      const auto depois = Erro([&] { verificação.ConfirmarResto(); });
      QVERIFY(verificação.Terminada());
      QVERIFY(depois && depois->Causa() == CausaErro::Danificado);
      QVERIFY2(estrutura || depois->Detalhes().contains(u"Quotas"_s),
               qPrintable(depois->Detalhes()));
    }
  }

  // An unreadable mark: taken over when nobody can hold it, else refused as damaged, by name.
  void marcaIlegivelTomadaSeNinguemATem_data() {
    QTest::addColumn<QString>("marca");
    QTest::addColumn<bool>("tomada");
    QTest::newRow("lixo") << u"lixo"_s << true;
    QTest::newRow("pasta com ficheiros") << u"pasta cheia"_s << false;
#ifdef Q_OS_UNIX
    QTest::newRow("ilegível") << u"ilegível"_s << (geteuid() == 0);
#endif
  }
  void marcaIlegivelTomadaSeNinguemATem() {
    QFETCH(QString, marca);
    QFETCH(bool, tomada);
    const QString nome = ReservaFicheiro::NomeMarca(u"Quotas.Dad"_s);
    if (marca.startsWith(u"pasta"_s)) {
      QVERIFY(QDir().mkpath(nome));
      EscreverBytes(nome + u"/notas.txt"_s, {});
    } else {
      EscreverBytes(nome, "\x01\x02 não é uma marca\n\xff\xfe");
      if (marca == u"ilegível"_s)
        QVERIFY(QFile(nome).setPermissions({}));
    }
    const QByteArray antes = PastaTeste::Conteúdo(u"Quotas.Dad"_s);
    BaseDados bd;
    if (tomada) {
      bd.Abrir(u"Quotas.Dad"_s);
      qint64 pid = 0;
      QVERIFY(QLockFile(nome).getLockInfo(&pid, nullptr, nullptr));
      QCOMPARE(pid, QCoreApplication::applicationPid());
      bd.Fechar();
      QVERIFY(!QFileInfo::exists(nome));
    } else {
      EsperarErro([&] { bd.Abrir(u"Quotas.Dad"_s); }, CausaErro::MarcaDanificada,
                  {u"Quotas.Dad.lock"_s});
      QVERIFY(QFileInfo::exists(nome) && !bd.Aberta());
    }
    QCOMPARE(PastaTeste::Conteúdo(u"Quotas.Dad"_s), antes);
    QFile(nome).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }

  // On a full disk the mark cannot be written: the file is refused, nothing left behind.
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

  // The lock mark: gone with the last close; a dead program's is no obstacle, a live one's is.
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
    EscreverBytes(marca, "lixo"); // the same file, overwritten in place
    EsperarErro([] { BaseDados().Abrir(u"Quotas.Dad"_s); }, CausaErro::AbertoNoutroPrograma,
                {u"Quotas.Dad.lock"_s});
    QCOMPARE(PastaTeste::Conteúdo(marca), QByteArray("lixo"));
#endif
  }

  // A server's connection string, shown in messages, never shows a password given in it.
  void ligacaoSemSenha() {
    for (const auto &[ligação, mostrada] :
         {// empty: as it is
          std::pair{u"host=srv dbname=agremia user=tesoureiro"_s, QString()},
          {u"host=srv password=segredo dbname=agremia"_s, u"host=srv dbname=agremia"_s},
          {u"password = 'um \\' segredo' dbname=agremia"_s, u"dbname=agremia"_s},
          {u"postgresql://tesoureiro:segredo@srv/agremia"_s,
           u"postgresql://tesoureiro@srv/agremia"_s},
          {u"postgresql://srv/agremia?password=se%20gredo&sslmode=require"_s,
           u"postgresql://srv/agremia?sslmode=require"_s},
          {u"postgresql://srv/agremia?sslmode=require&password=segredo"_s,
           u"postgresql://srv/agremia?sslmode=require"_s},
          {u"passfile=/home/a/.pgpass dbname=agremia"_s, QString()}})
      QCOMPARE(BaseDados::LigaçãoParaMostrar(ligação), mostrada.isEmpty() ? ligação : mostrada);
  }
};

QTEST_GUILESS_MAIN(TestBaseDados)
#include "TestBaseDados.moc"
