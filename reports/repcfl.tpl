{\left\norm\tabs\lmar,0\rmar,620\title,CASH FLOW ANALYSIS\heading}
{\client}

{\property}

{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	4	5	10{\norm}
{\line}
Property value	<A01032>	<A02032>	<A03032>	<A04032>	<A05032>	<A10032>
Loans	<A01062>	<A02062>	<A03062>	<A04062>	<A05062>	<A10062>
Equity	<A01072>	<A02072>	<A03072>	<A04072>	<A05072>	<A10072>

Gross rent	<A01102>	<A02102>	<A03102>	<A04102>	<A05102>	<A10102>
Rental expenses	<A01132>	<A02132>	<A03132>	<A04132>	<A05132>	<A10132>
Interest	<A01122>	<A02122>	<A03122>	<A04122>	<A05122>	<A10122>
{\bold}Cash flow before tax	<A01142>	<A02142>	<A03142>	<A04142>	<A05142>	<A10142>{\norm}

Building write-off	<A01162>	<A02162>	<A03162>	<A04162>	<A05162>	<A10162>
Depreciation of <B00>	<A01172>	<A02172>	<A03172>	<A04172>	<A05172>	<A10172>
Loan costs	<A01182>	<A02182>	<A03182>	<A04182>	<A05182>	<A10182>
Total deductions	<A01192>	<A02192>	<A03192>	<A04192>	<A05192>	<A10192>
Tax credit	<A01202>	<A02202>	<A03202>	<A04202>	<A05202>	<A10202>
{\bold}Cash flow after tax	<A01212>	<A02212>	<A03212>	<A04212>	<A05212>	<A10212>{\norm}
<B04>	<A01232>	<A02232>	<A03232>	<A04232>	<A05232>	<A10232>
{\line}
{\tabs}
In the first year <B02>
%include disclaimer.inc
