{\left\norm\tabs\lmar,0\rmar,620\title,WHO PAYS?\heading}

Who pays the interest on the investment loan in the first year: you, the tenant through the rent less the rental expenses, and the tax office through the tax credit.
{\lmar,0\left\chart,pie,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
You	<G01002>	<G02002>	<G03002>	<G05002>	<G10002>	<G20002>
Tenant	<G01012>	<G02012>	<G03012>	<G05012>	<G10012>	<G20012>
Tax credit	<A01202>	<A02202>	<A03202>	<A05202>	<A10202>	<A20202>
{\bold}Interest	<G01162>	<G02162>	<G03162>	<G05162>	<G10162>	<G20162>{\norm}
{\line}
{\tabs}
%include disclaimer.inc
